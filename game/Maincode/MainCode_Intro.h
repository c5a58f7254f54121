#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/AudioClipAsset.h"
#include "game/Module/Base/MySingleton.h"
#include "game/Module/IntroEvent.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Object;
class TextLabel;
}  // namespace engine
class RaycastClicker;

/// The intro scene: the detective speaks his lines one tap at a time, then the house is shown
/// and its animations play their sounds and finally open the gameplay.
class MainCode_Intro : public MySingleton<MainCode_Intro> {
  public:
    /// The speech box and the countdown that holds the next button back after each line.
    class TextBoard {
      public:
        engine::Ref<engine::Object> objTextbox;
        engine::Ref<engine::TextLabel> txtContent;
        engine::Ref<engine::Object> objButtonNext;
        float fSetDelayTime = 2.0f;
        float fCountTime = 1.0f;

        bool IS_ACTIVE() const;
        void IS_ACTIVE(bool value);
        /// Speaks the next line; nothing once the last has been spoken.
        void NextText();
        void SetContent(const std::string& _content);
        /// The countdown; shows the next button in the frame it runs out.
        void Update(float _deltaTime);
    };

    using AudioClipPtr = std::shared_ptr<const engine::AudioClipAsset>;

    engine::Ref<engine::Camera> thisCamera;
    TextBoard thisTextBoard;
    engine::Ref<engine::Object> objNextButton;
    engine::Ref<engine::Button> buSkip;
    engine::Ref<engine::Object> objMrDetective;
    engine::Ref<engine::Animator> aniMrDetective;
    engine::Ref<engine::Object> objDocument;
    engine::Ref<engine::Object> objHouse;
    engine::Ref<engine::Object> objScene2;
    engine::Ref<engine::Object> objDoor;
    engine::Ref<engine::Animator> aniHouseAtScene2;
    AudioClipPtr auScene2RedHouse;
    AudioClipPtr auScene2OpenDoor;
    AudioClipPtr auScene2Starting;
    AudioClipPtr auScene1DetetiveTalking;
    AudioClipPtr auScene1ShowingDocument;
    AudioClipPtr auSceneShowingHouse;
    /// Made with the component.
    engine::Ref<RaycastClicker> thisRacastClicker;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    /// Performs an intro event, then writes its name to the log.
    void ProcessIntroEvent(IntroEvent::EVENT _event);
    /// Cuts every sound and goes straight to the gameplay.
    void Skip();

    engine::Routine IeStarting();

  private:
    static void PlayOneShot(const AudioClipPtr& _au);
    engine::RoutineHandle startingRoutine;
    /// Skipped: nothing more is spoken or played while the gameplay loads under the cover.
    bool isSkipped = false;
};
