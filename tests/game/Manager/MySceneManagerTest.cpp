#include <gtest/gtest.h>

#include "GameUiFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/Manager/MySceneManager.h"
#include "game/Popups/Loading.h"
#include "game/Popups/Note.h"

namespace game_test {
namespace {

using SCENE = TheUIManager::MySceneManager::SCENE;
using SceneSwitchTest = GameUiFixture;

/// Frames until the active scene is `name` (at most `limit`).
int FramesUntilScene(GameUiFixture& f, engine::Harness& h, const std::string& name,
                     int limit = 400) {
    (void)f;
    for (int i = 1; i <= limit; ++i) {
        h.Step();
        if (engine::SceneManager::ActiveSceneName() == name) return i;
    }
    return -1;
}

TEST_F(SceneSwitchTest, CoverStaysBlackForTheMinimumAndASecondOpenIsIgnored) {
    Start();
    auto& switcher = *UI()->SCENE_MANAGER;
    EXPECT_EQ(switcher.eCurrentScene, SCENE::Intro);  // before any switch
    engine::Time::SetTimeScale(0.5f);
    UI()->ShowPopup(POP_UP::rate_us);
    UI()->ShowPopup(POP_UP::setting);

    switcher.OpenScene(SCENE::MainMenu);
    EXPECT_TRUE(switcher.isLoadingScene);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Showing(POP_UP::loading));
    Loading* cover = Loading::Instance.Get();
    ASSERT_NE(cover, nullptr);

    int frames = 0;
    bool blackAtSwitch = false;
    while (engine::SceneManager::ActiveSceneName() != "MainMenu" && frames < 400) {
        if (frames == 10) switcher.OpenScene(SCENE::Gameplay);  // ignored
        Step();
        ++frames;
        if (engine::SceneManager::ActiveSceneName() == "MainMenu") {
            blackAtSwitch = cover->cloBlack.a > 1.0f;
        } else if (switcher.fCountTime >= 0.0f) {
            // The scene never activates while the countdown has not fallen below 0.
            EXPECT_TRUE(switcher.isLoadingScene);
        }
    }
    // 50 frames of fade to black, then the load; the countdown needs 51 fixed steps.
    EXPECT_GE(frames, 51);
    EXPECT_TRUE(blackAtSwitch);
    EXPECT_FALSE(switcher.isLoadingScene);
    EXPECT_EQ(switcher.eCurrentScene, SCENE::MainMenu);

    Step(60);
    EXPECT_EQ(scenesStarted, (std::vector<std::string>{"MainMenu"}));
    EXPECT_FALSE(Showing(POP_UP::loading));
    EXPECT_FALSE(Showing(POP_UP::setting));
    EXPECT_TRUE(Showing(POP_UP::rate_us));  // the one popup that survives a switch
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(SceneSwitchTest, CountdownTakesFiftyOneFixedStepsAndPausesWhenTheBackKeyCloses) {
    Start();
    auto& switcher = *UI()->SCENE_MANAGER;
    switcher.fCountTime = 1.0f;
    Step(50);
    EXPECT_GE(switcher.fCountTime, 0.0f);
    Step();
    EXPECT_LT(switcher.fCountTime, 0.0f);

    // A frame in which the back key closes a popup does not count down.
    switcher.fCountTime = 1.0f;
    UI()->ShowPopup(POP_UP::hint);
    BackKey();  // down frame counts, up frame closes the popup and does not
    EXPECT_FLOAT_EQ(switcher.fCountTime, 1.0f - 0.02f);
}

TEST_F(SceneSwitchTest, BackKeyDuringALoadDelaysTheActivationByItsFrame) {
    Start();
    UI()->SCENE_MANAGER->OpenScene(SCENE::MainMenu);
    const int baseline = FramesUntilScene(*this, *harness, "MainMenu");
    ASSERT_GT(baseline, 0);
    Step(80);

    // Three frames in which the back key closes a popup: the countdown ends three frames later,
    // which holds the activation past the point where the load alone would allow it.
    UI()->SCENE_MANAGER->OpenScene(SCENE::TheEnd);
    for (POP_UP id : {POP_UP::hint, POP_UP::shop, POP_UP::note}) UI()->ShowPopup(id);
    for (int i = 0; i < 3; ++i) BackKey();
    const int delayed = FramesUntilScene(*this, *harness, "TheEnd");
    EXPECT_EQ(baseline, 52);
    EXPECT_EQ(delayed + 6, baseline + 2);
}

TEST_F(SceneSwitchTest, AnotherOpenIsAcceptedWhileTheNewSceneIsUncovered) {
    Start();
    UI()->SCENE_MANAGER->OpenScene(SCENE::MainMenu);
    ASSERT_GT(FramesUntilScene(*this, *harness, "MainMenu"), 0);
    Step(5);  // uncovering
    EXPECT_TRUE(Showing(POP_UP::loading));
    UI()->SCENE_MANAGER->OpenScene(SCENE::Gameplay);
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
    // The older switch must not act on this one's cover: it stays up until the scene is there.
    bool coveredAtSwitch = false;
    for (int i = 0; i < 400 && engine::SceneManager::ActiveSceneName() != "Gameplay"; ++i) {
        Step();
        coveredAtSwitch = Showing(POP_UP::loading);
    }
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Gameplay");
    EXPECT_TRUE(coveredAtSwitch);
    Step(120);
    EXPECT_FALSE(Showing(POP_UP::loading));
    EXPECT_FALSE(Loading::Instance->IS_LOADING());

    // The next switch still covers, loads and uncovers.
    UI()->SCENE_MANAGER->OpenScene(SCENE::TheEnd);
    Step(3);
    EXPECT_TRUE(Showing(POP_UP::loading));
    EXPECT_GT(FramesUntilScene(*this, *harness, "TheEnd"), 0);
    Step(120);
    EXPECT_FALSE(Showing(POP_UP::loading));
    EXPECT_FALSE(Loading::Instance->IS_LOADING());
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
}

TEST_F(SceneSwitchTest, UnknownSceneIsReportedAndUncovered) {
    engine::SceneManager::UnregisterBuilder("Trailer");
    Start();
    UI()->SCENE_MANAGER->OpenScene(SCENE::Trailer);
    Step(150);
    EXPECT_GE(log->CountLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains("Trailer"));
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
    EXPECT_FALSE(Showing(POP_UP::loading));
    EXPECT_EQ(UI()->SCENE_MANAGER->eCurrentScene, SCENE::Intro);
}

TEST_F(SceneSwitchTest, ASceneThatFailsToBuildTellsThePlayerAndGoesBackToTheMenu) {
    // A damaged scene: its objects cannot be made.
    engine::SceneManager::RegisterBuilder("Gameplay",
                                          [](engine::World&, engine::Scene&) { return false; });
    Start();
    UI()->SCENE_MANAGER->OpenScene(SCENE::Gameplay);
    const int frames = FramesUntilScene(*this, *harness, "MainMenu", 1000);
    ASSERT_GT(frames, 0) << "a failed load leaves the player at the menu, not on a black screen";
    EXPECT_TRUE(log->Contains("Cannot open scene 'Gameplay': loading failed"));
    Step(120);
    EXPECT_EQ(UI()->SCENE_MANAGER->eCurrentScene, SCENE::MainMenu);
    EXPECT_FALSE(Showing(POP_UP::loading));
    ASSERT_TRUE(Showing(POP_UP::note)) << "the player is told why";
    Note* note = PopupAs<Note>(POP_UP::note);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->txtContent.Get(), nullptr);
    EXPECT_EQ(note->txtContent->text, TheUIManager::MySceneManager::kSceneFailedNote);
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
}

TEST_F(SceneSwitchTest, CoverFadesPerFrameAndARestartResetsOnlyTheCover) {
    Start();
    UI()->ShowPopup(POP_UP::loading);
    Loading* cover = Loading::Instance.Get();
    ASSERT_NE(cover, nullptr);
    cover->Show(true, Loading::SPEED::normal);
    Step(49);
    EXPECT_TRUE(cover->IS_LOADING());
    Step();
    EXPECT_FALSE(cover->IS_LOADING());  // 0.001 + 50 x 0.02 is above 1

    cover->Show(false, Loading::SPEED::normal);
    Step(50);
    EXPECT_TRUE(cover->IS_LOADING());
    Step();
    EXPECT_FALSE(cover->IS_LOADING());

    // A second Show mid-fade starts the cover over; the text keeps its alpha.
    cover->Show(true, Loading::SPEED::slow);
    Step(10);
    const float textAlpha = cover->cloWhite.a;
    cover->Show(true, Loading::SPEED::fast);
    EXPECT_FLOAT_EQ(cover->cloBlack.a, 0.001f);
    EXPECT_FLOAT_EQ(cover->cloWhite.a, textAlpha);
    EXPECT_FLOAT_EQ(cover->fSpeed, 0.03f);
}

}  // namespace
}  // namespace game_test
