#include <gtest/gtest.h>

#include "GameUiFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"

namespace game_test {
namespace {

using SCENE = TheUIManager::MySceneManager::SCENE;
using SOUND = TheAudioManager::SoundManager::SOUND;
using Kind = engine::AudioEventKind;
using AudioManagerTest = GameUiFixture;

/// Pretends the switcher has just activated `scene` and its controller started.
void SceneStarted(SCENE scene) {
    TheUIManager::GetInstance()->SCENE_MANAGER->eCurrentScene = scene;
    TheEventManager::TriggerGameEvents(GE::OnSceneStarted);
}

TEST_F(AudioManagerTest, MusicFollowsTheSceneThroughARealSwitch) {
    Start();
    // The first scene of a run still reads Intro: no music.
    TheEventManager::TriggerGameEvents(GE::OnSceneStarted);
    EXPECT_EQ(recorder->Count(Kind::Play), 0);

    UI()->SCENE_MANAGER->OpenScene(SCENE::MainMenu);
    Step(120);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_EQ(recorder->Count(Kind::Play, "menu_theme"), 1);
    EXPECT_TRUE(MusicSource()->IsPlaying());
    EXPECT_FALSE(Audio()->MUSIC.IN_GAMEPLAY());
}

TEST_F(AudioManagerTest, IntroAndTrailerKeepTheThemeAndTheOutroStopsThePlaylist) {
    Start();
    SceneStarted(SCENE::MainMenu);
    SceneStarted(SCENE::Intro);
    SceneStarted(SCENE::Trailer);
    EXPECT_EQ(recorder->Count(Kind::Play), 1);

    SceneStarted(SCENE::Gameplay);
    EXPECT_TRUE(Audio()->MUSIC.IN_GAMEPLAY());
    EXPECT_EQ(recorder->Count(Kind::Play, "track0"), 1);
    EXPECT_NEAR(Audio()->MUSIC.tCountTime, 2.0f, 1e-4);

    // Track lengths are counted down in game time: 2 s, then 3 s, then back to the first.
    StepSeconds(2.05);
    EXPECT_EQ(recorder->Count(Kind::Play, "track1"), 1);
    EXPECT_EQ(Audio()->MUSIC.iINDEX_BG(), 1);
    StepSeconds(3.05);
    EXPECT_EQ(recorder->Count(Kind::Play, "track0"), 2);

    // Outro: the track goes on but the playlist no longer advances.
    SceneStarted(SCENE::Outro);
    StepSeconds(5.0);
    EXPECT_EQ(recorder->Count(Kind::Play, "track1"), 1);
    EXPECT_EQ(recorder->Count(Kind::Play, "track0"), 2);

    SceneStarted(SCENE::TheEnd);
    EXPECT_EQ(recorder->Count(Kind::Play, "end_theme"), 1);
    // Back to the gameplay: the playlist continues from the current index, from its start.
    SceneStarted(SCENE::Gameplay);
    EXPECT_EQ(recorder->Count(Kind::Play, "track0"), 3);
}

TEST_F(AudioManagerTest, SingleTrackReplaysAndAPausedClockHoldsThePlaylist) {
    Start();
    Audio()->MUSIC.auGameplayBG.resize(1);
    SceneStarted(SCENE::Gameplay);
    StepSeconds(2.05);
    EXPECT_EQ(recorder->Count(Kind::Play, "track0"), 2);
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(5.0);
    EXPECT_EQ(recorder->Count(Kind::Play, "track0"), 2);
}

TEST_F(AudioManagerTest, AdvertsSilenceVolumesOnlyUntilClosedOrTheNextScene) {
    Start();
    SceneStarted(SCENE::MainMenu);
    Audio()->SOUND.Mute(true);
    TheEventManager::TriggerGameEvents(GE::OnAdOpened);
    EXPECT_FLOAT_EQ(SoundSource()->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(MusicSource()->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio()->MUSIC.CURRENT_VOLUME(), 1.0f);
    EXPECT_TRUE(SoundSource()->IsMuted());
    EXPECT_FALSE(MusicSource()->IsMuted());
    EXPECT_TRUE(TheDataManager::GetInstance()->PLAYER_DATA->bSoundMuted);
    EXPECT_FALSE(TheDataManager::GetInstance()->PLAYER_DATA->bMusicMuted);

    TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    EXPECT_FLOAT_EQ(SoundSource()->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(MusicSource()->Volume(), 1.0f);

    // A scene opened behind the advert (the settings' menu button) stays silent until it
    // closes.
    TheEventManager::TriggerGameEvents(GE::OnAdOpened);
    SceneStarted(SCENE::MainMenu);
    EXPECT_FLOAT_EQ(SoundSource()->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(MusicSource()->Volume(), 0.0f);
    TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    SceneStarted(SCENE::Intro);
    EXPECT_FLOAT_EQ(SoundSource()->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(MusicSource()->Volume(), 1.0f);
}

// Every scene brings the common managers again; the newcomer's music source plays on awake.
TEST_F(AudioManagerTest, TheManagersOfANewSceneNeverSound) {
    Start();
    Audio()->MUSIC.Mute(true);
    engine::Object* audioObject = harness->GetWorld().CreateObject("Audio");
    {
        auto hold = harness->GetWorld().HoldCreation();
        auto* duplicate = audioObject->AddComponent<TheAudioManager>();
        auto* music = harness->GetWorld()
                          .CreateObject("Music", audioObject)
                          ->AddComponent<engine::AudioSource>();
        music->clip = Clip("theme_on_awake", 3.0);
        music->loop = music->playOnAwake = true;
        duplicate->MUSIC._audioSource = music;
    }
    Step();
    EXPECT_EQ(recorder->Count(Kind::Play, "theme_on_awake"), 0);
    EXPECT_TRUE(Audio()->MUSIC.Mute());
}

TEST_F(AudioManagerTest, EffectsByIdOneShotsAndStop) {
    Start();
    Audio()->SOUND.PlaySound(SOUND::ui_click);
    Audio()->SOUND.PlaySound(static_cast<SOUND>(7));  // outside the list
    Audio()->SOUND.PlayOneShot(nullptr, 1.0f);
    Audio()->SOUND.PlayOneShot(Clip("door", 1.0), 0.5f);
    EXPECT_EQ(recorder->Count(Kind::PlayOneShot), 2);
    const auto door = recorder->EventsOf(Kind::PlayOneShot, "door");
    ASSERT_EQ(door.size(), 1u);
    EXPECT_FLOAT_EQ(door[0].volumeScale, 0.5f);
    EXPECT_EQ(SoundSource()->State().OneShotsPlaying(), 2);

    // Stopping the source cuts every one-shot on it.
    Audio()->SOUND.Stop();
    EXPECT_EQ(SoundSource()->State().OneShotsPlaying(), 0);

    // A delayed effect waits real seconds, also with the game clock stopped.
    engine::Time::SetTimeScale(0.0f);
    Audio()->SOUND.PlaySound(SOUND::sfx_coin, 0.5f);
    StepSeconds(0.4);
    EXPECT_EQ(OneShots("sfx_coin"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(OneShots("sfx_coin"), 1);

    Audio()->SOUND.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(SoundSource()->Volume(), 1.0f);
    Audio()->MUSIC.SetVolume(0.05f);
    EXPECT_FLOAT_EQ(Audio()->MUSIC.CURRENT_VOLUME(), 1.0f);
    Audio()->MUSIC.iINDEX_BG(2);
    EXPECT_EQ(Audio()->MUSIC.iINDEX_BG(), 0);
}

TEST_F(AudioManagerTest, MuteSwitchesAreAppliedAtStartFromTheRecord) {
    Start();
    // A record that has reached the gameplay (a first-run record clears both switches).
    TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime = 1;
    TheDataManager::GetInstance()->PLAYER_DATA->bMusicMuted = true;
    TheDataManager::GetInstance()->Save();
    Step(2);
    // A new run reads the record and applies both switches before the first frame.
    harness = std::make_unique<engine::Harness>();
    Start();
    EXPECT_TRUE(MusicSource()->IsMuted());
    EXPECT_FALSE(SoundSource()->IsMuted());
    EXPECT_TRUE(Audio()->MUSIC.Mute());
    EXPECT_NEAR(Audio()->MUSIC.tCountTime, 2.0f, 1e-4);
}

// The first scene's theme plays on awake: with music switched off it never sounds unmuted.
TEST_F(AudioManagerTest, AThemeOnAwakeStartsUnderTheRecordsMuteSwitch) {
    Start();
    TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime = 1;
    TheDataManager::GetInstance()->PLAYER_DATA->bMusicMuted = true;
    TheDataManager::GetInstance()->Save();
    Step(2);
    harness = std::make_unique<engine::Harness>();
    recorder->Clear();
    engine::World& world = harness->GetWorld();
    {
        auto hold = world.HoldCreation();
        world.CreateObject("Data")->AddComponent<TheDataManager>()->isDontDestroyMe = true;
        engine::Object* audioObject = world.CreateObject("Audio");
        auto* audio = audioObject->AddComponent<TheAudioManager>();
        auto* music = world.CreateObject("Music", audioObject)->AddComponent<engine::AudioSource>();
        music->clip = Clip("theme_on_awake", 3.0);
        music->loop = music->playOnAwake = true;
        audio->MUSIC._audioSource = music;
    }
    Step();
    const auto played = recorder->EventsOf(Kind::Play, "theme_on_awake");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].muted);
    EXPECT_TRUE(Audio()->MUSIC.isPlaying()) << "it still plays, silently";
}

TEST_F(AudioManagerTest, AResetUnmutesWhatTheNewRecordSaysIsOn) {
    Start();
    Audio()->SOUND.Mute(true);
    Audio()->MUSIC.Mute(true);
    TheDataManager::GetInstance()->ResetAllData();
    EXPECT_FALSE(Audio()->SOUND.Mute());
    EXPECT_FALSE(Audio()->MUSIC.Mute());
    EXPECT_FALSE(SoundSource()->IsMuted());
    EXPECT_FALSE(MusicSource()->IsMuted());
}

}  // namespace
}  // namespace game_test
