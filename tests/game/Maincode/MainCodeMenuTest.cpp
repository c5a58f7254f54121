/*
 * Drives the main menu controller inside the scene built by GameUiFixture and checks what a player
 * would notice: which scene opens, which popup shows, what is heard and which links go out. Each
 * test first calls StartMenu with a playing time, then steps a frame so the menu starts, then
 * clicks buttons or lets time pass. The shared state behind most outcomes is
 * PLAYER_DATA->iPlayingTime, where 0 means a new player. A scene switch takes several frames, so
 * tests step 120 frames before reading the active scene's name.
 */
#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Maincode/MainCode_Menu.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Popups/Note.h"
#include "game/Scripobject/InfoGame.h"

namespace game_test {
namespace {

class MainCodeMenuTest : public StoryFixture {
  protected:
    // Builds the menu by hand in the managers' scene. It has to return void because the ASSERT
    // macros leave a function with a bare return. The menu's own first frame is left to the
    // caller, so a test can still change fields before it, as the loading bar test does with
    // fTime.
    void StartMenu(int playingTime) {
        Start();
        TheDataManager* data = TheDataManager::GetInstance();
        ASSERT_TRUE(data->isLoadingDataIsDone);
        data->PLAYER_DATA->iPlayingTime = playingTime;
        auto info = std::make_shared<InfoGame>();
        info->strLinkMoreGame = "https://store.example/maker";
        data->INFO_GAME_MANAGER.AddItem(info);

        // hold lives to the end of the function, so the references below are wired before it lets
        // go of the new objects.
        auto hold = World().HoldCreation();
        engine::Object* object = World().CreateObject("Menu");
        menu = object->AddComponent<MainCode_Menu>();
        for (auto* field : {&menu->buSetting, &menu->buContinue, &menu->buNewGame,
                            &menu->buMoreGames, &menu->buTutorial, &menu->buShop,
                            &menu->buRemoveAds, &menu->buTabToContinue, &menu->buStartingPopupBack})
            *field = World().CreateObject("Button", object)->AddComponent<engine::Button>();
        // Starts greyed, so a button found interactable later was enabled by the menu itself.
        menu->buContinue->interactable = false;
        menu->objStartingPopup = World().CreateObject("Starting", object);
        menu->txtStartingContent = World()
                                       .CreateObject("Content", menu->objStartingPopup.Get())
                                       ->AddComponent<engine::Text>();
        // This text must come back for a returning player after kNewPlayerText has taken its
        // place.
        menu->txtStartingContent->text = "Continue where you left off.";
        engine::Object* bar = World().CreateObject("LoadingBar", object);
        // Hidden at first, so finding it active after one frame shows that the menu opened it.
        bar->SetActive(false);
        menu->thisLoadingBar.objLoadingBar = bar;
        menu->thisLoadingBar.imaLoadingBar = bar->AddComponent<engine::Image>();
    }

    MainCode_Menu* menu = nullptr;
};

TEST_F(MainCodeMenuTest, ContinueFollowsWhetherThePlayerHasPlayed) {
    StartMenu(0);
    Step();
    EXPECT_FALSE(menu->buContinue->interactable);
    // The handler refuses too, whatever calls it.
    menu->SetButton(menu->buContinue.Get());
    // The same 120 frames that are enough for a real switch below, so a load started by the
    // refused call would be seen.
    Step(120);
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameUiManagers");

    // The value changes while the menu is already up, and one frame is enough for the button to
    // follow it: the menu cannot rely on a value read only at its start.
    TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime = 12;
    Step();
    EXPECT_TRUE(menu->buContinue->interactable);
    Click(menu->buContinue.Get());
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Gameplay");
}

TEST_F(MainCodeMenuTest, TheStartingPanelTellsANewPlayerThereIsNothingToContinue) {
    StartMenu(0);
    Step();
    Click(menu->buTabToContinue.Get());
    EXPECT_EQ(menu->txtStartingContent->text, MainCode_Menu::kNewPlayerText);
    // The greyed continue answers a tap with the back sound.
    menu->buContinue->onRefused.Invoke();
    EXPECT_EQ(OneShots("ui_back"), 1);

    Click(menu->buStartingPopupBack.Get());
    // The panel is closed and opened again because its text is chosen for the playing time at the
    // moment of opening: 0 gave the new player text, 3 gives the original one.
    TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime = 3;
    Click(menu->buTabToContinue.Get());
    EXPECT_EQ(menu->txtStartingContent->text, "Continue where you left off.");
}

TEST_F(MainCodeMenuTest, NewGameOpensTheIntroAtOnceForANewPlayer) {
    StartMenu(0);
    Step();
    Click(menu->buNewGame.Get());
    EXPECT_FALSE(Showing(POP_UP::note));
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
}

TEST_F(MainCodeMenuTest, NewGameAfterPlayingAsksFirstAndOnlyOkResets) {
    StartMenu(7);
    Step();
    Click(menu->buNewGame.Get());
    ASSERT_TRUE(Showing(POP_UP::note));
    EXPECT_EQ(Note::Instance->txtContent->text, "All data will be delete!\nAre you sure?");
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
    Step();

    // Closing the note with its back button changes nothing.
    Click(Note::Instance->buBack.Get());
    Step(120);
    EXPECT_FALSE(Showing(POP_UP::note));
    EXPECT_EQ(TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime, 7);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameUiManagers");

    // Second round, this time confirmed: the playing time drops from 7 to 0 at the click, before
    // the switch to the intro has had its frames.
    Click(menu->buNewGame.Get());
    Click(Note::Instance->buOK.Get());
    EXPECT_EQ(TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime, 0);
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
}

TEST_F(MainCodeMenuTest, TheOtherButtonsOpenTheirPopupsAndLinksWithAClick) {
    StartMenu(0);
    Step();
    // The popups are opened one after another without closing the last. That works because Showing
    // looks only at the popup's own object, not at which popup is on top.
    for (const auto& [button, popup] : std::vector<std::pair<engine::Button*, POP_UP>>{
             {menu->buSetting.Get(), POP_UP::setting},
             {menu->buTutorial.Get(), POP_UP::tutorial},
             {menu->buShop.Get(), POP_UP::shop},
             {menu->buRemoveAds.Get(), POP_UP::remove_ad}}) {
        Click(button);
        EXPECT_TRUE(Showing(popup)) << static_cast<int>(popup);
    }
    Click(menu->buMoreGames.Get());
    EXPECT_EQ(engine::App::OpenedLinks(), std::vector<std::string>{"https://store.example/maker"});

    EXPECT_FALSE(menu->objStartingPopup->ActiveSelf());
    Click(menu->buTabToContinue.Get());
    EXPECT_TRUE(menu->objStartingPopup->ActiveSelf());
    Click(menu->buStartingPopupBack.Get());
    EXPECT_FALSE(menu->objStartingPopup->ActiveSelf());
    // Four popups, the link, and opening and closing the starting panel: 4 + 1 + 2 = 7 clicks, so
    // this panel's back button sounds like a click and not like ui_back.
    EXPECT_EQ(OneShots("ui_click"), 7);
}

TEST_F(MainCodeMenuTest, TheLoadingBarFillsOverItsTimeThenHides) {
    StartMenu(0);
    // Set before the menu's first frame, so the bar runs for one second from its start.
    menu->thisLoadingBar.fTime = 1.0f;
    Step();
    EXPECT_TRUE(menu->thisLoadingBar.objLoadingBar->ActiveSelf());
    EXPECT_EQ(Posted(GE::OnSceneStarted), 1);
    // Half of the one second gives a fill near 0.5; the tolerance of 0.05 absorbs the frames
    // already stepped and the frame length.
    StepSeconds(0.5);
    EXPECT_NEAR(menu->thisLoadingBar.imaLoadingBar->fillAmount, 0.5f, 0.05f);
    // 0.5 + 0.6 = 1.1 seconds is past the end, so the fill must stop at exactly 1 and the bar be
    // hidden.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(menu->thisLoadingBar.imaLoadingBar->fillAmount, 1.0f);
    EXPECT_FALSE(menu->thisLoadingBar.objLoadingBar->ActiveSelf());
}

}  // namespace
}  // namespace game_test
