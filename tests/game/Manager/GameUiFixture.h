#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/HeadlessAudio.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/TheEventManager.h"
#include "game/Popups/Popup.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace game_test {

using GE = TheEventManager::GAME_EVENTS;
using POP_UP = TheUIManager::POP_UP;

/// A world whose first scene holds the surviving managers as the game's does: data, UI (with a
/// canvas and one popup of each id, all hidden) and audio with a recorded sound and music
/// source. Scenes named after the switcher's scenes are registered; each posts OnSceneStarted
/// when it starts, as the scene controllers do. The network reads as reachable unless a test
/// says otherwise.
class GameUiFixture : public ::testing::Test {
  public:
    static std::shared_ptr<const engine::AudioClipAsset> Clip(const std::string& name,
                                                              double seconds);

  protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the managers' scene and runs its first frame.
    void Start();
    void Step(int frames = 1) { harness->Step(frames); }
    void StepSeconds(double seconds) { harness->StepSeconds(seconds); }
    /// Back key pressed and released (two frames).
    void BackKey();

    TheUIManager* UI() const { return TheUIManager::GetInstance(); }
    TheAudioManager* Audio() const { return TheAudioManager::GetInstance(); }
    Popup* PopupOf(POP_UP id) const;
    template <class T>
    T* PopupAs(POP_UP id) const {
        return dynamic_cast<T*>(PopupOf(id));
    }
    bool Showing(POP_UP id) const;
    /// Ids of LIST_SHOWING_POPUP, in order.
    std::vector<POP_UP> ShowingList() const;
    int Posted(GE e) const;
    /// One-shots played of clip `name` so far.
    int OneShots(const std::string& name) const;
    /// The button of a popup field (clicked the way a tap would).
    static void Click(engine::Button* button);

    engine::AudioSource* SoundSource() const;
    engine::AudioSource* MusicSource() const;

    std::unique_ptr<engine::Harness> harness;
    std::shared_ptr<engine::HeadlessAudio> recorder;
    std::unique_ptr<engine::LogCapture> log;
    std::vector<GE> events;
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    std::filesystem::path root;
    std::vector<std::string> scenesStarted;
};

}  // namespace game_test
