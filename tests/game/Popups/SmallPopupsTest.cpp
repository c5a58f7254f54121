/*
 * Drives the small popups through the UI manager and checks their texts, visible buttons, sounds,
 * opened links and scene changes. A test usually calls Start, shows a popup, steps a frame so that
 * it is up, and then clicks its buttons. Effects are read back from recorders: the log, the
 * one-shot sounds, the posted events and the links passed to engine::App. Tests that follow links
 * call UseInfo after Start, because it adds the description to the running TheDataManager.
 */
#include <gtest/gtest.h>

#include "../Manager/GameUiFixture.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Manager/IAPManager.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Popups/AboutUs.h"
#include "game/Popups/DataError.h"
#include "game/Popups/Note.h"
#include "game/Popups/Processing.h"
#include "game/Popups/RateUs.h"
#include "game/Popups/Setting.h"
#include "game/Popups/Tutorial.h"
#include "game/Scripobject/InfoGame.h"

namespace game_test {
namespace {

using NOTE = Note::NOTE;
using SCENE = TheUIManager::MySceneManager::SCENE;

class SmallPopupsTest : public GameUiFixture {
  protected:
    /// Installs a store description with every link set.
    void UseInfo() {
        // strings for the privacy policy are not set here, and the settings test relies on that
        // field being empty.
        auto info = std::make_shared<InfoGame>();
        info->NAME_GAME = "Key Hole";
        info->strLinkLike = "https://store.example/game";
        info->strLinkMoreGame = "https://store.example/dev";
        info->strFacebook = "https://social.example/maker";
        info->strWebsite = "https://maker.example";
        info->strEmailReport = "help@maker.example";
        TheDataManager::GetInstance()->INFO_GAME_MANAGER.AddItem(info);
    }
    static bool Visible(const engine::Ref<engine::Button>& bu) {
        // ActiveSelf is the button's own switch, so this tells what the popup decided for the
        // button and not whether the popup itself is shown.
        return bu && bu->GetObject()->ActiveSelf();
    }
    static std::string Label(const engine::Ref<engine::Button>& bu) {
        // The button must have a text child, because the result is used without a null check.
        return bu->GetObject()->GetComponentInChildren<engine::Text>(true)->text;
    }
};

TEST_F(SmallPopupsTest, NoteButtonsFollowTheMessageKind) {
    Start();
    UI()->ShowPopup(POP_UP::note);
    Note* note = Note::Instance.Get();
    ASSERT_NE(note, nullptr);
    Step();

    note->ShowContent(NOTE::no_internet);
    EXPECT_EQ(note->txtContent->text, "Internet is not available!");
    EXPECT_TRUE(Visible(note->buOK));
    EXPECT_TRUE(Visible(note->buBack));

    // A purchase result after a text-only note keeps the OK button hidden.
    note->ShowContent(std::string("Restored 2 items"));
    EXPECT_FALSE(Visible(note->buOK));
    EXPECT_EQ(note->eCurrentNote, NOTE::no_internet);
    note->ShowContent(NOTE::purchased_successful);
    EXPECT_EQ(note->txtContent->text, "Transaction successful! Thank you!");
    EXPECT_FALSE(Visible(note->buOK));
    EXPECT_TRUE(Visible(note->buBack));

    // OK on a not-enough-gold note opens the shop and closes the note.
    note->ShowContent(NOTE::not_enought_gem);
    EXPECT_TRUE(Visible(note->buOK));
    // The shop is up right after the click, while the note is only checked as gone one step later.
    Click(note->buOK.Get());
    EXPECT_TRUE(Showing(POP_UP::shop));
    Step();
    EXPECT_FALSE(Showing(POP_UP::note));
    EXPECT_EQ(OneShots("ui_click"), 1);
}

TEST_F(SmallPopupsTest, NewGameOkResetsTheRecordAndOpensTheIntro) {
    Start();
    // A value other than zero, so that the reset done by OK can be seen.
    TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime = 9;
    UI()->ShowPopup(POP_UP::note);
    Step();
    Note::Instance->ShowContent(NOTE::new_game);
    EXPECT_EQ(Note::Instance->txtContent->text, "All data will be delete!\nAre you sure?");
    Click(Note::Instance->buOK.Get());
    EXPECT_EQ(TheDataManager::GetInstance()->PLAYER_DATA->iPlayingTime, 0);
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
    // The click only starts the loading; these frames let it finish before the active scene is
    // read.
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
    EXPECT_FALSE(Showing(POP_UP::note));
}

TEST_F(SmallPopupsTest, TutorialPagesWrapBothWays) {
    Start();
    UI()->ShowPopup(POP_UP::tutorial);
    Step();
    auto* tutorial = PopupAs<Tutorial>(POP_UP::tutorial);
    // Returns the indexes of the active pages rather than a single page, so a page left on beside
    // the current one fails the comparison.
    auto activePages = [tutorial] {
        std::vector<int> active;
        for (int i = 0; i < 3; ++i)
            if (tutorial->ARRAY_CONTENT[static_cast<std::size_t>(i)]->ActiveSelf())
                active.push_back(i);
        return active;
    };
    EXPECT_EQ(activePages(), std::vector<int>{0});
    EXPECT_EQ(tutorial->txtPageCount->text, "1 / 3");
    // Going back from page 0 wraps to index 2, the third of three, and going forward from there
    // wraps to 0 again.
    Click(tutorial->buPreTut.Get());
    EXPECT_EQ(activePages(), std::vector<int>{2});
    EXPECT_EQ(tutorial->txtPageCount->text, "3 / 3");
    Click(tutorial->buNextTut.Get());
    EXPECT_EQ(activePages(), std::vector<int>{0});
    // Index 7 lies outside 0 to 2 and ends at 0. It is not reduced by remainder, which would give
    // 1.
    tutorial->iINDEX_TUT(7);
    EXPECT_EQ(tutorial->iINDEX_TUT(), 0);
    Click(tutorial->buNextTut.Get());
    // Three arrow clicks were made: one back and two forward. Setting the index directly makes no
    // sound.
    EXPECT_EQ(OneShots("ui_click"), 3);

    // A later opening keeps the page last shown.
    UI()->HidePopup(POP_UP::tutorial, 0.0f);
    Step();
    UI()->ShowPopup(POP_UP::tutorial);
    Step();
    // The last forward click went from page 0 to page 1, and hiding the popup did not reset it.
    EXPECT_EQ(activePages(), std::vector<int>{1});
}

TEST_F(SmallPopupsTest, RatingWalksItsQuestionsAndAlwaysStartsOver) {
    Start();
    UseInfo();
    UI()->ShowPopup(POP_UP::rate_us);
    Step();
    auto* rate = PopupAs<RateUs>(POP_UP::rate_us);
    EXPECT_EQ(rate->txtContent->text, "Enjoying this game?");
    EXPECT_EQ(Label(rate->buNo), "NO REALLY");
    Click(rate->buNo.Get());
    EXPECT_EQ(rate->txtContent->text, "Would you mind giving us some feedback?");
    EXPECT_EQ(Label(rate->buYes), "OK, SURE");
    EXPECT_EQ(Label(rate->buNo), "NO, THANKS");
    // The No button plays the back sound and not the click sound, which matters for the click
    // count at the end.
    EXPECT_EQ(OneShots("ui_back"), 1);
    Click(rate->buYes.Get());  // feedback: a contact mail, then closed
    ASSERT_EQ(engine::App::OpenedLinks().size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test; the subject
    // that follows is left open.
    EXPECT_EQ(engine::App::OpenedLinks()[0].rfind("mailto:help@maker.example?subject=", 0), 0u);
    Step();
    EXPECT_FALSE(Showing(POP_UP::rate_us));

    UI()->ShowPopup(POP_UP::rate_us);
    // Read without a step in between: the first question is already back when ShowPopup returns.
    EXPECT_EQ(rate->txtContent->text, "Enjoying this game?");
    Click(rate->buYes.Get());
    EXPECT_EQ(rate->txtContent->text, "How about a rating on store, then?");
    Click(rate->buYes.Get());
    EXPECT_EQ(engine::App::OpenedLinks().back(), "https://store.example/game");
    // The three are the Yes clicks: one on the feedback question, one on the first question and
    // one on the store question.
    EXPECT_EQ(OneShots("ui_click"), 3);
}

TEST_F(SmallPopupsTest, RatingKeepsTheAnswerUntilItIsClosed) {
    Start();
    UI()->ShowPopup(POP_UP::rate_us);
    Step();
    auto* rate = PopupAs<RateUs>(POP_UP::rate_us);
    Click(rate->buNo.Get());
    ASSERT_EQ(rate->txtContent->text, "Would you mind giving us some feedback?");

    // Its object switched off and on again without closing (as around an advert), and shown
    // once more by a second request: the player's answer stays.
    rate->GetObject()->SetActive(false);
    Step();
    rate->GetObject()->SetActive(true);
    Step();
    UI()->ShowPopup(POP_UP::rate_us);
    Step();
    EXPECT_EQ(rate->txtContent->text, "Would you mind giving us some feedback?");
    EXPECT_EQ(Label(rate->buNo), "NO, THANKS");

    // Closed and opened again: the first question.
    UI()->HidePopup(POP_UP::rate_us, 0.0f);
    Step();
    UI()->ShowPopup(POP_UP::rate_us);
    Step();
    EXPECT_EQ(rate->txtContent->text, "Enjoying this game?");
}

TEST_F(SmallPopupsTest, SettingsSwitchesLinksAndVersion) {
    // The platform is chosen before Start so that it is in place when the popup decides about the
    // restore button, which is hidden on Android.
    engine::App::SetPlatform(engine::Platform::Android);
    Start();
    UseInfo();
    UI()->ShowPopup(POP_UP::setting);
    Step();
    auto* setting = PopupAs<Setting>(POP_UP::setting);
    EXPECT_EQ(setting->txtVersion->text, "Version " + engine::App::Version());
    EXPECT_FALSE(Visible(setting->buRestorePurchases));
    EXPECT_EQ(setting->txtMusic()->text, "Music on");

    // Muting the music while the playlist runs silences the source at once; the record changes
    // in memory only.
    TheUIManager::GetInstance()->SCENE_MANAGER->eCurrentScene = SCENE::Gameplay;
    TheEventManager::TriggerGameEvents(GE::OnSceneStarted);
    Click(setting->buMusic.Get());
    EXPECT_TRUE(MusicSource()->IsMuted());
    EXPECT_TRUE(TheDataManager::GetInstance()->PLAYER_DATA->bMusicMuted);
    EXPECT_EQ(setting->txtMusic()->text, "Music off");
    // The button has no Image in this setup, so the switch has to work without anything to tint.
    EXPECT_EQ(setting->buMusic->GetObject()->GetComponent<engine::Image>(), nullptr);
    StepSeconds(2.1);
    // The muted source does not hold up the playlist: track1 is still played, once.
    EXPECT_EQ(recorder->Count(engine::AudioEventKind::Play, "track1"), 1);
    Click(setting->buSound.Get());
    EXPECT_TRUE(SoundSource()->IsMuted());
    EXPECT_EQ(setting->txtSound()->text, "Sound off");

    Click(setting->buLike.Get());
    Click(setting->buFacebook.Get());
    Click(setting->buPrivacyPolicy.Get());  // empty field: nothing
    // The whole list is compared, so a link opened by the empty privacy field would show up as a
    // third entry.
    EXPECT_EQ(
        engine::App::OpenedLinks(),
        (std::vector<std::string>{"https://store.example/game", "https://social.example/maker"}));
    EXPECT_EQ(setting->buQuit->onClick.Count(), 0u);  // the quit button has no handler
    Click(setting->buTutorial.Get());
    EXPECT_TRUE(Showing(POP_UP::tutorial));
    Click(setting->buStory.Get());
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
}

TEST_F(SmallPopupsTest, SettingsTintFollowsTheSwitchesOnEveryOpening) {
    engine::App::SetPlatform(engine::Platform::IPhone);
    Start();
    auto* setting = PopupAs<Setting>(POP_UP::setting);
    // The Image is added before the popup opens, because the tint is expected as a result of the
    // opening and not of a click.
    setting->buMusic->GetObject()->AddComponent<engine::Image>();
    // The source is muted directly, with no click on the switch, so the popup has to read the
    // current state when it opens.
    Audio()->MUSIC.Mute(true);
    UI()->ShowPopup(POP_UP::setting);
    Step();
    EXPECT_TRUE(Visible(setting->buRestorePurchases));
    EXPECT_EQ(setting->buMusic->GetObject()->GetComponent<engine::Image>()->color,
              (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(setting->txtMusic()->text, "Music off");
}

// The menu button gives the ads manager its paced chance before the main menu; restore asks the
// purchase manager.
TEST_F(SmallPopupsTest, SettingsMenuAsksForAnAdvertAndRestoreAsksTheStore) {
    engine::App::SetPlatform(engine::Platform::IPhone);
    Start();
    engine::World& world = harness->GetWorld();
    auto* ads = world.CreateObject("Ads")->AddComponent<TheAdsManager>();
    world.CreateObject("IAP")->AddComponent<IAPManager>();
    auto* setting = PopupAs<Setting>(POP_UP::setting);
    UI()->ShowPopup(POP_UP::setting);
    Step();
    Click(setting->buRestorePurchases.Get());
    // The IAPManager has just been created and is not initialized, so the request is known to have
    // arrived by its failure message.
    EXPECT_TRUE(log->Contains("RestorePurchases FAIL. Not initialized."));
    // The counter must start at 0, otherwise the 20 below would not prove that the menu click
    // caused it.
    ASSERT_FLOAT_EQ(ads->thisCountTimeAds.fCountTimeGlobal, 0.0f);
    Click(setting->buMenu.Get());
    EXPECT_FLOAT_EQ(ads->thisCountTimeAds.fCountTimeGlobal, 20.0f) << "a paced attempt was made";
    // The way to the main menu goes on after the advert attempt.
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
}

TEST_F(SmallPopupsTest, SpinnerClosesItselfWithoutTheManager) {
    Start();
    auto* spinner = PopupAs<Processing>(POP_UP::processing);
    // With a life of 1 second the spinner is still up and turning after 0.5 s, and gone after 1.1
    // s.
    spinner->fLifeTime = 1.0f;
    UI()->ShowPopup(POP_UP::processing);
    StepSeconds(0.5);
    EXPECT_TRUE(Showing(POP_UP::processing));
    EXPECT_GT(spinner->vEuler.z, 0.0f);
    StepSeconds(0.6);
    EXPECT_FALSE(Showing(POP_UP::processing));
    // The spinner switches its own object off without telling the manager. It therefore stays in
    // the manager's list, and no hide event is posted.
    EXPECT_EQ(ShowingList(), std::vector<POP_UP>{POP_UP::processing});
    EXPECT_EQ(Posted(GE::OnPopupHided), 0);
}

TEST_F(SmallPopupsTest, DataErrorQuitsOrResetsToTheMainMenuSilently) {
    Start();
    UI()->ShowPopup(POP_UP::DataError);
    Step();
    auto* error = PopupAs<DataError>(POP_UP::DataError);
    Click(error->buQuit.Get());
    // Quitting is only recorded as a request here, so the test can go on and press the reset
    // button of the same popup.
    EXPECT_TRUE(engine::App::IsQuitRequested());
    EXPECT_TRUE(log->Contains("Exiting the game..."));
    Click(error->buReset.Get());
    EXPECT_TRUE(log->Contains("reset player data"));
    // The two counts are added so that one check covers both sounds for both buttons.
    EXPECT_EQ(OneShots("ui_click") + OneShots("ui_back"), 0);
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(Showing(POP_UP::DataError));
}

TEST_F(SmallPopupsTest, AboutButtonsOpenTheirLinks) {
    Start();
    UseInfo();
    UI()->ShowPopup(POP_UP::about_us);
    Step();
    auto* about = PopupAs<AboutUs>(POP_UP::about_us);
    Click(about->buWeb.Get());
    Click(about->buFacebook.Get());
    Click(about->buEmail.Get());
    // An ASSERT, because the lines below index the list and must not run when a link is absent.
    ASSERT_EQ(engine::App::OpenedLinks().size(), 3u);
    EXPECT_EQ(engine::App::OpenedLinks()[0], "https://maker.example");
    EXPECT_EQ(engine::App::OpenedLinks()[1], "https://social.example/maker");
    // The game name goes into the mail link percent-encoded, so the space in "Key Hole" becomes
    // %20.
    EXPECT_NE(engine::App::OpenedLinks()[2].find("Key%20Hole"), std::string::npos);
    EXPECT_EQ(OneShots("ui_click"), 3);
}

}  // namespace
}  // namespace game_test
