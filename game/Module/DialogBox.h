#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/TextFileAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClipAsset.h"
#include "game/Module/TheEventManager.h"

namespace engine {
class Camera;
class Object;
class TextLabel;
}  // namespace engine
class RaycastClicker;

/// A tap-through dialog drawn in the scene: it opens on its first line, then one line per tap on
/// its next button, each with its voice when there is one; after the last line it raises
/// OnCompletedDialog and offers a replay. An advert or the app leaving the screen cuts the voice;
/// on return the box shows the line it is on and speaks it again.
class DialogBox : public engine::Component {
  public:
    std::shared_ptr<const engine::TextFileAsset> txtConversationData;
    /// The voice of each line, by position; may be shorter than the lines.
    std::vector<std::shared_ptr<const engine::AudioClipAsset>> auConversationData;
    engine::Ref<engine::Camera> thisCamera;
    /// Made with the component.
    engine::Ref<RaycastClicker> thisRaycastClicker;
    engine::Ref<engine::Object> objTextbox;
    engine::Ref<engine::TextLabel> txtContent;
    engine::Ref<engine::Object> objButtonNext;
    /// The replay button.
    engine::Ref<engine::Object> buReset;
    float fSetDelayTime = 2.0f;

    std::vector<std::string> ConversationTextList;
    int iIndexConver = -1;
    float fCountTime = 1.0f;
    bool isComplete = false;

    /// Never raised; kept for the dialogs that listen to it.
    engine::Event<> OnInitedDialog;
    /// Raised every time the last line has been passed.
    engine::Event<> OnCompletedDialog;

    std::string TxtContent() const;
    void TxtContent(const std::string& value);
    bool IS_ACTIVE() const;
    void IS_ACTIVE(bool value);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnAppPause(bool paused) override;

    /// Shows the next line, or completes the dialog after the last.
    void NextText();
    /// Back before the first line; the replay button hides.
    void Reset();
    /// Shows the speech box on its first line and hides the replay button.
    void Init();
    void SetContent(const std::string& _content);

    /// True while an advert covers the screen or the app is away.
    bool IsInterrupted() const { return isAdOnScreen || isAppPaused; }

  private:
    void HandlePress();
    void HandleOnGameEvents(TheEventManager::GAME_EVENTS _event);
    /// Shows line `iIndexConver` again; speaks it when `speak`.
    void ShowCurrentLine(bool speak);
    void Interrupted(bool& flag, bool value);
    /// Plays the voice of `line` when it has one, cutting the one before.
    void Speak(std::size_t line);
    bool isAdOnScreen = false;
    bool isAppPaused = false;
    /// The current line's voice was cut by the interruption.
    bool isVoiceCut = false;
    /// Seconds the current line's voice still speaks.
    float fVoiceLeft = 0.0f;
};
