/*
 * Plays the last scenes of the story from the player's side: the doctor's dialog, the outro that
 * leads from film to dialog to the next scene, the end screen, and the page viewer. Each test
 * starts the managers, builds its objects while creation is held, then moves time on and taps or
 * clicks. Results are read from the objects, the recorded sounds, the captured log and the posted
 * events. Because the delays are part of the behaviour, the stepped seconds are chosen to fall
 * just before or just after them.
 */
#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/media/FilmPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/services/Analytics.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Maincode/MainCode_Outro.h"
#include "game/Maincode/Maincode_TheEnd.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Manager/ThePageManager.h"
#include "game/Module/CollectionItem.h"
#include "game/Module/DialogBox.h"
#include "game/Module/PlayFilm.h"
#include "game/Scripobject/CollectionItemDataHint.h"
#include "game/Scripobject/InfoGame.h"

namespace game_test {
namespace {

// A dialog box as the outro lays it out: the speech box with its text and next button, and the
// replay button beside it.
class StoryEndingsTest : public StoryFixture {
  protected:
    // Builds a dialog under parent, or at the top level when parent is null. lines holds the whole
    // conversation with * between the lines, and voices is the number of clips, matched to lines
    // by index; it may be smaller than the number of lines. Call it while creation is held, since
    // the fields are filled in after the component has been added.
    DialogBox* MakeDialog(engine::Object* parent, const char* lines, int voices) {
        engine::Object* object = World().CreateObject("Dialog", parent);
        auto* dialog = object->AddComponent<DialogBox>();
        dialog->txtConversationData = Text(lines);
        dialog->auConversationData = Voices(voices);
        dialog->thisCamera = Camera();
        engine::Object* box = World().CreateObject("Box", object);
        dialog->objTextbox = box;
        dialog->txtContent = World().CreateObject("Text", box)->AddComponent<engine::TextLabel>();
        // Next and Replay are 6 units apart, so their 1 x 1 hit areas cannot overlap and a tap
        // meant for one never lands on the other.
        dialog->objButtonNext = Tappable("Next", 3, -3, box);
        dialog->objButtonNext->SetActive(false);
        // A child of the dialog and not of the box, so that hiding the box does not take the
        // replay button with it.
        dialog->buReset = Tappable("Replay", -3, -3, object);
        return dialog;
    }

    std::string Line(const DialogBox* dialog) const { return dialog->TxtContent(); }
};

TEST_F(StoryEndingsTest, ADialogTapsThroughItsLinesAndExtraLinesStaySilent) {
    Start();
    DialogBox* dialog = nullptr;
    int completed = 0;
    {
        auto hold = World().HoldCreation();
        // The trailing * ends the third line and does not open an empty fourth one. Two voices for
        // three lines leave the last line silent.
        dialog = MakeDialog(nullptr, "Doctor: well done * You found it * Now rest *", 2);
    }
    // Counts completions, to tell a replay that runs to its end (2) from one that does not (1).
    dialog->OnCompletedDialog.Subscribe(
        engine::HandlerKey{this, "done"}, [&completed] { ++completed; }, life);
    Step();
    EXPECT_EQ(dialog->ConversationTextList.size(), 3u);
    EXPECT_FALSE(dialog->IS_ACTIVE());
    // The box is still closed after the first frame and opens about one second later; the extra
    // 0.05 carries the clock past that point.
    StepSeconds(1.05);
    // The box opens on its first line, spoken; the next button waits out the line's delay.
    EXPECT_TRUE(dialog->IS_ACTIVE());
    EXPECT_EQ(Line(dialog), "Doctor: well done");
    EXPECT_EQ(OneShots("voice0"), 1);
    EXPECT_FALSE(dialog->objButtonNext->ActiveSelf());
    EXPECT_FALSE(dialog->buReset->ActiveSelf());
    // Hidden for its delay, the next button cannot be tapped.
    TapOn(dialog->objButtonNext.Get());
    EXPECT_EQ(dialog->iIndexConver, 0);
    // Each line holds back its next button for up to two seconds, so this wait comes before each
    // tap that is meant to count.
    StepSeconds(2.0);
    EXPECT_TRUE(dialog->objButtonNext->ActiveSelf());
    TapOn(dialog->objButtonNext.Get());
    EXPECT_EQ(Line(dialog), "You found it");
    EXPECT_EQ(OneShots("voice1"), 1);
    StepSeconds(2.0);
    // Taken just before the tap, so the comparison below sees only the stops caused by moving to
    // the third line.
    const int stops = Stops();
    TapOn(dialog->objButtonNext.Get());
    EXPECT_EQ(Line(dialog), "Now rest");
    // The third line has no voice: nothing cuts the second one.
    EXPECT_EQ(Stops(), stops);
    // The tap's own click is the last one-shot, so no voice was started after it.
    EXPECT_EQ(OneShotsPlayed().back(), "ui_click");
    StepSeconds(2.0);

    TapOn(dialog->objButtonNext.Get());
    EXPECT_TRUE(dialog->isComplete);
    EXPECT_FALSE(dialog->IS_ACTIVE());
    EXPECT_TRUE(dialog->buReset->ActiveSelf());
    EXPECT_EQ(completed, 1);

    // Replay starts again at line 0 and completes again at its end.
    TapOn(dialog->buReset.Get());
    EXPECT_EQ(OneShots("ui_back"), 1);
    EXPECT_EQ(Line(dialog), "Doctor: well done");
    EXPECT_FALSE(dialog->buReset->ActiveSelf());
    for (int i = 0; i < 3; ++i) {
        StepSeconds(2.05);
        TapOn(dialog->objButtonNext.Get());
    }
    EXPECT_EQ(completed, 2);
}

TEST_F(StoryEndingsTest, TheOutroPlaysItsFilmThenTheDialogThenOpensTheEnd) {
    Start();
    MainCode_Outro* outro = nullptr;
    {
        auto hold = World().HoldCreation();
        engine::Object* root = World().CreateObject("Outro");
        outro = root->AddComponent<MainCode_Outro>();
        auto* player = root->AddComponent<engine::FilmPlayer>();
        // A two second film with nothing but its two marks, at its start and at its end. PlayFilm
        // answers them with the log lines checked below.
        player->film = Film(R"({"type": "Film", "length": 2, "events": [
            {"time": 0, "operation": "StartingFilm"}, {"time": 2, "operation": "EndingFilm"}]})");
        auto* film = root->AddComponent<PlayFilm>();
        film->thisTimelineFilm = player;
        outro->thisPlayfilm = film;
        DialogBox* dialog = MakeDialog(root, "Thank you", 1);
        outro->objDoctorDialog = dialog->GetObject();
        outro->thisDoctorDialog = dialog;
    }
    Step();
    EXPECT_EQ(Posted(GE::OnSceneStarted), 1);
    // MakeDialog leaves the object active, so it was the outro that hid it until the film is over.
    EXPECT_FALSE(outro->objDoctorDialog->ActiveSelf());
    StepSeconds(0.3);
    EXPECT_TRUE(log->Contains("Starting Film"));
    // 0.3 + 2.0 = 2.3 seconds, past the film's end mark at 2.
    StepSeconds(2.0);
    EXPECT_TRUE(log->Contains("Ending Film"));
    ASSERT_TRUE(outro->objDoctorDialog->ActiveSelf());
    // The dialog's opening delay of about one second counts from when the outro activates it, not
    // from the start of the scene.
    StepSeconds(1.1);
    EXPECT_EQ(outro->thisDoctorDialog->TxtContent(), "Thank you");
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
    // The wait for the next button. The dialog has a single line, so one tap completes it, and
    // that completion starts the scene load.
    StepSeconds(2.05);
    TapOn(outro->thisDoctorDialog->objButtonNext.Get());
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TheEnd");
}

// An advert over the ending holds the film; the dialog opens on its line once the film ends,
// and after each interruption (an advert, the app away) shows the line it is on and says again
// a voice the interruption cut.
TEST_F(StoryEndingsTest, TheOutroWaitsOutAnAdvertAndItsDialogKeepsItsLine) {
    Start();
    MainCode_Outro* outro = nullptr;
    {
        auto hold = World().HoldCreation();
        engine::Object* root = World().CreateObject("Outro");
        outro = root->AddComponent<MainCode_Outro>();
        auto* player = root->AddComponent<engine::FilmPlayer>();
        player->film = Film(R"({"type": "Film", "length": 2, "events": [
            {"time": 0, "operation": "StartingFilm"}, {"time": 2, "operation": "EndingFilm"}]})");
        auto* film = root->AddComponent<PlayFilm>();
        film->thisTimelineFilm = player;
        outro->thisPlayfilm = film;
        DialogBox* dialog = MakeDialog(root, "Thank you * Goodbye", 2);
        outro->objDoctorDialog = dialog->GetObject();
        outro->thisDoctorDialog = dialog;
    }
    Step();
    // Stops halfway through the two second film, so the advert opens while it is still running.
    StepSeconds(1.0);
    TheEventManager::TriggerGameEvents(GE::OnAdOpened);
    // Without the hold the film would have reached 1 + 5 = 6 seconds, well past its end mark at 2.
    StepSeconds(5.0);
    EXPECT_FALSE(log->Contains("Ending Film")) << "the film played on under the advert";
    TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    // One second of film is left after the advert, so it ends with half a second to spare.
    StepSeconds(1.5);
    EXPECT_TRUE(log->Contains("Ending Film"));
    DialogBox* dialog = outro->thisDoctorDialog.Get();
    // Together with that spare half second this passes the dialog's opening delay, and its first
    // line has just begun to be spoken.
    StepSeconds(1.1);
    ASSERT_TRUE(dialog->IS_ACTIVE());
    EXPECT_EQ(dialog->TxtContent(), "Thank you");
    EXPECT_EQ(OneShots("voice0"), 1);

    // An advert while the line is spoken: on return the line is there and is said again.
    TheEventManager::TriggerGameEvents(GE::OnAdOpened);
    // The advert comes while voice0 is still playing, so the voice is cut and must be heard again:
    // its count goes from 1 to 2.
    StepSeconds(3.0);
    TheEventManager::TriggerGameEvents(GE::OnAdClosed);
    Step();
    EXPECT_EQ(dialog->TxtContent(), "Thank you");
    EXPECT_EQ(OneShots("voice0"), 2);

    // Away once the voice is done: the line stays, nothing is said twice more.
    StepSeconds(2.1);
    // By now the repeated voice has ended, so this pause cuts nothing and the count has to stay at
    // 2.
    World().SetAppPaused(true);
    StepSeconds(1.0);
    World().SetAppPaused(false);
    StepSeconds(0.1);
    EXPECT_EQ(dialog->TxtContent(), "Thank you");
    EXPECT_EQ(OneShots("voice0"), 2);
    // The player comes back to the settings, as from any pause, and closes them.
    EXPECT_TRUE(Showing(POP_UP::setting));
    UI()->HidePopup(POP_UP::setting, 0);
    StepSeconds(0.5);

    // The next line, started and then left while it speaks.
    TapOn(dialog->objButtonNext.Get());
    EXPECT_EQ(dialog->TxtContent(), "Goodbye");
    // voice1 has only just started, so it counts once for the tap and once more for the return,
    // which makes 2 below.
    World().SetAppPaused(true);
    StepSeconds(0.5);
    World().SetAppPaused(false);
    StepSeconds(0.1);
    EXPECT_EQ(dialog->TxtContent(), "Goodbye");
    EXPECT_EQ(OneShots("voice1"), 2);
}

TEST_F(StoryEndingsTest, TheEndReportsTheFinishedGameAsksForARatingAndLinksOut) {
    // The default analytics object is shared by the whole process, so events from earlier tests
    // are dropped before exactly one is expected.
    engine::Analytics::Default().Clear();
    Start();
    auto info = std::make_shared<InfoGame>();
    info->NAME_GAME = "Key Hole";
    info->strLinkMoreGame = "https://store.example/maker";
    info->strLinkLike = "https://store.example/game";
    info->strEmailReport = "help@maker.example";
    TheDataManager::GetInstance()->INFO_GAME_MANAGER.AddItem(info);
    Maincode_TheEnd* end = nullptr;
    {
        auto hold = World().HoldCreation();
        auto* firebase = World().CreateObject("Firebase")->AddComponent<TheFirebaseManager>();
        // Marked ready by hand and pointed at the default analytics, so the report can be read
        // back there without a real connection.
        firebase->isFirebaseInitialized = true;
        firebase->app = &engine::Analytics::Default();
        engine::Object* root = World().CreateObject("TheEnd");
        end = root->AddComponent<Maincode_TheEnd>();
        for (auto* field : {&end->buMoreGame, &end->buLikeMe, &end->buContact, &end->buMainMenu})
            *field = World().CreateObject("Button", root)->AddComponent<engine::Button>();
    }
    Step();
    const auto sent = engine::Analytics::Default().Events();
    // An ASSERT and not an EXPECT, because the next lines index into the list.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "finish_game");
    ASSERT_EQ(sent[0].parameters.size(), 1u);
    EXPECT_EQ(sent[0].parameters[0].name, "game_status");
    // Builds the expected value in the parameter's own type, so both sides of the comparison have
    // the same type.
    EXPECT_EQ(sent[0].parameters[0].value,
              decltype(sent[0].parameters[0].value)(std::string("finished")));
    EXPECT_EQ(Posted(GE::OnSceneStarted), 1);

    // The prompt comes about three seconds after the start: not yet at 2.9, there at 3.1.
    StepSeconds(2.9);
    EXPECT_FALSE(Showing(POP_UP::rate_us));
    StepSeconds(0.2);
    EXPECT_TRUE(Showing(POP_UP::rate_us));

    Click(end->buMoreGame.Get());
    Click(end->buLikeMe.Get());
    Click(end->buContact.Get());
    const auto& links = engine::App::OpenedLinks();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0], "https://store.example/maker");
    EXPECT_EQ(links[1], "https://store.example/game");
    // rfind with position 0 can only match at the very start, so this checks the prefix and leaves
    // the rest of the mail link open.
    EXPECT_EQ(links[2].rfind("mailto:help@maker.example", 0), 0u) << links[2];
    Click(end->buMainMenu.Get());
    // The three links and the main menu button each sound one click.
    EXPECT_EQ(OneShots("ui_click"), 4);
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    // The rating prompt outlives the switch.
    EXPECT_TRUE(Showing(POP_UP::rate_us));
}

TEST_F(StoryEndingsTest, TappingAPageItemShowsItsPageWithoutCollectingIt) {
    Start();
    auto page = std::make_shared<CollectionItemDataHint>();
    page->strId = "letter";
    // Marks the item as a page to read; the test expects such an item to open the viewer and stay
    // in the scene.
    page->isPage = true;
    page->thisHintPage = std::make_shared<engine::SpriteAsset>();
    ThePageManager* viewer = nullptr;
    engine::Object* pickUp = nullptr;
    {
        auto hold = World().HoldCreation();
        engine::Object* object = World().CreateObject("Pages");
        viewer = object->AddComponent<ThePageManager>();
        // The picture and the exit button are children of this panel, so hiding the panel hides
        // both.
        viewer->objThis = World().CreateObject("Panel", object);
        viewer->imaPage =
            World().CreateObject("Page", viewer->objThis.Get())->AddComponent<engine::Image>();
        viewer->buExit =
            World().CreateObject("Exit", viewer->objThis.Get())->AddComponent<engine::Button>();
        // Made here so that the scene already has its camera when the tap is sent through it.
        Camera();
        pickUp = Tappable("Letter", 1, 1);
        pickUp->AddComponent<CollectionItem>()->_data = page;
    }
    Step();
    // Hidden at the start, with the back sound once.
    EXPECT_FALSE(viewer->IS_ACTIVE());
    // Hiding at the start makes the same sound as the exit button, which is why the count after
    // the exit below is 2 and not 1.
    EXPECT_EQ(OneShots("ui_back"), 1);

    TapOn(pickUp);
    EXPECT_TRUE(viewer->IS_ACTIVE());
    // Compares the shared pointers, so it must be the very same sprite and not an equal one.
    EXPECT_EQ(viewer->imaPage->sprite, page->thisHintPage);
    EXPECT_FALSE(page->IS_COLLECTED());
    // One more frame, so that a removal put off to the end of the frame would have happened before
    // the search.
    Step();
    EXPECT_NE(World().FindObject("Letter"), nullptr);

    Click(viewer->buExit.Get());
    EXPECT_FALSE(viewer->IS_ACTIVE());
    EXPECT_EQ(OneShots("ui_back"), 2);
}

}  // namespace
}  // namespace game_test
