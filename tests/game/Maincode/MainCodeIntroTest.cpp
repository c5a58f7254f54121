#include <gtest/gtest.h>

#include <algorithm>

#include "StoryFixture.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "game/Maincode/MainCode_Intro.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheVoiceManager.h"
#include "game/Module/IntroEvent.h"

namespace game_test {
namespace {

using EVENT = IntroEvent::EVENT;

// Stars separate the lines. The one at the very end must not add an empty tenth line: the total is
// expected to be 9.
constexpr const char* kNineLines = "Zero * One * Two * Three * Four * Five * Six * Seven * Eight *";

// The intro as the scene lays it out: the detective and his speech box with its next button
// (the button is the tap target), the two props, and the second picture with the house, whose
// "red" clip plays a sound and then asks for the gameplay.
class MainCodeIntroTest : public StoryFixture {
  protected:
    // Lines and voices are set independently, so a test can have more lines than recorded voices.
    void StartIntro(const char* lines = kNineLines, int voices = 9) {
        Start();
        // Held until StartIntro returns, so the controller's fields are filled while the hold is
        // in force.
        auto hold = World().HoldCreation();
        Camera();
        engine::Object* voiceObject = World().CreateObject("Voices");
        voice = voiceObject->AddComponent<TheVoiceManager>();
        voice->thisTextVoiceEng.dataTextAsset = Text(lines);
        voice->thisTextVoiceEng.ListVoice = Voices(voices);

        engine::Object* root = World().CreateObject("Intro");
        intro = root->AddComponent<MainCode_Intro>();
        intro->thisCamera = Camera();
        engine::Object* detective = World().CreateObject("Detective", root);
        // The detective, the text box, the props and the second picture all start hidden; the
        // controller has to reveal each at its moment.
        detective->SetActive(false);
        intro->objMrDetective = detective;
        talking = detective->AddComponent<engine::Animator>();
        // A state without a clip is enough, because the tests read only the name of the current
        // state.
        talking->states = {{"Talk", nullptr, "isTalking", ""}};
        intro->aniMrDetective = talking;

        engine::Object* box = World().CreateObject("TextBox", root);
        box->SetActive(false);
        intro->thisTextBoard.objTextbox = box;
        intro->thisTextBoard.txtContent =
            World().CreateObject("Text", box)->AddComponent<engine::TextLabel>();
        next = Tappable("Next", 3, -3, box);
        intro->thisTextBoard.objButtonNext = next;
        // One object fills both fields, so hiding the button also takes away the tap target.
        intro->objNextButton = next;

        for (auto* prop : {&intro->objDocument, &intro->objHouse}) {
            *prop = World().CreateObject("Prop", root);
            (*prop)->SetActive(false);
        }
        engine::Object* scene2 = World().CreateObject("Scene2", root);
        scene2->SetActive(false);
        intro->objScene2 = scene2;
        door = Tappable("Door", 0, 0, scene2);
        intro->objDoor = door;
        // It sits on the same object as the animator, whose clip calls PostEvent by name.
        door->AddComponent<IntroEvent>();
        auto* house = door->AddComponent<engine::Animator>();
        house->states = {{"Red", Clip(R"({"type": "AnimationClip", "length": 1, "events": [
            {"time": 0.1, "operation": "PostEvent", "argument": "sound_scene2_red_house"},
            {"time": 0.8, "operation": "PostEvent", "argument": "go_to_gameplay"}]})"),
                          "red", ""}};
        intro->aniHouseAtScene2 = house;
        intro->auScene2RedHouse = Clip("red_house", 0.5);
        intro->buSkip = World().CreateObject("Skip", root)->AddComponent<engine::Button>();
    }

    std::string Line() const { return intro->thisTextBoard.txtContent->text; }
    TheVoiceManager::TextVoice& Voice() { return voice->thisTextVoiceEng; }

    TheVoiceManager* voice = nullptr;
    MainCode_Intro* intro = nullptr;
    engine::Animator* talking = nullptr;
    engine::Object* next = nullptr;
    engine::Object* door = nullptr;
};

TEST_F(MainCodeIntroTest, TheOpeningShowsTheDetectiveThenSpeaksTheFirstLine) {
    StartIntro();
    Step();
    // A single step is enough for the text to be split into lines and for the scene start to be
    // announced.
    EXPECT_EQ(Voice().iTotal, 9);
    EXPECT_EQ(Posted(GE::OnSceneStarted), 1);
    // The opening comes in two stages: the detective by about 1 s, then the text box with the
    // first line and its voice by about 2 s.
    StepSeconds(1.05);
    EXPECT_TRUE(intro->objMrDetective->ActiveSelf());
    EXPECT_FALSE(intro->thisTextBoard.IS_ACTIVE());
    StepSeconds(1.0);
    EXPECT_TRUE(intro->thisTextBoard.IS_ACTIVE());
    EXPECT_EQ(talking->CurrentState(), "Talk");
    EXPECT_EQ(Line(), "Zero");
    EXPECT_EQ(OneShotsPlayed(), std::vector<std::string>{"voice0"});
    EXPECT_FALSE(next->ActiveSelf());
}

TEST_F(MainCodeIntroTest, TappingThroughTheLinesShowsThePropsThenTheSecondPicture) {
    StartIntro();
    // Just past the moment the first line is spoken.
    StepSeconds(2.02);
    // The next button stays hidden (and so cannot be tapped) for its delay after each line.
    TapOn(next);
    EXPECT_EQ(Line(), "Zero");
    // The delay is about 2 s. Apart from the frames the tap itself takes, the button is still
    // hidden at 3.87 s and visible at 4.02 s, after a line spoken at about 2 s.
    StepSeconds(1.85);
    EXPECT_FALSE(next->ActiveSelf());
    StepSeconds(0.15);
    ASSERT_TRUE(next->ActiveSelf());

    // A tap on empty space does nothing.
    TapAt({-4, 4, 0});
    EXPECT_EQ(Line(), "Zero");

    for (int line = 1; line < 9; ++line) {
        TapOn(next);
        EXPECT_EQ(Voice().iIndex, line);
        EXPECT_EQ(intro->objDocument->ActiveSelf(), line >= 2) << line;
        EXPECT_EQ(intro->objHouse->ActiveSelf(), line >= 7) << line;
        StepSeconds(2.1);
    }
    EXPECT_EQ(Line(), "Eight");
    EXPECT_TRUE(Voice().isComplete());
    EXPECT_EQ(OneShots("voice8"), 1);
    EXPECT_EQ(OneShots("ui_click"), 8);

    // With every line spoken the next tap shows the house instead of speaking.
    TapOn(next);
    EXPECT_TRUE(intro->objScene2->ActiveSelf());
    EXPECT_FALSE(intro->thisTextBoard.IS_ACTIVE());
    // Still 8: the tap that changes the picture makes no click.
    EXPECT_EQ(OneShots("ui_click"), 8);

    // The door turns the house red; its clip plays the sound and then opens the gameplay.
    TapOn(door);
    // The clip's first event is at 0.1 s and its second at 0.8 s. After 0.3 s only the sound has
    // played; a further 0.7 s passes the second event too.
    StepSeconds(0.3);
    EXPECT_EQ(OneShots("red_house"), 1);
    EXPECT_TRUE(log->Contains("sound_scene2_red_house"));
    StepSeconds(0.7);
    EXPECT_TRUE(log->Contains("go_to_gameplay"));
    EXPECT_TRUE(UI()->SCENE_MANAGER->isLoadingScene);
    // Gives the scene load time to finish.
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Gameplay");
}

TEST_F(MainCodeIntroTest, SkipCutsTheVoiceLineAndOpensTheGameplay) {
    StartIntro();
    StepSeconds(2.1);
    ASSERT_EQ(OneShots("voice0"), 1);
    // Earlier playback may already have caused stops, so the skip is measured as a difference.
    const int stops = Stops();
    Click(intro->buSkip.Get());
    EXPECT_EQ(Stops(), stops + 1);
    // The stop came after the voice and before the click.
    const auto& played = recorder->Events();
    // Searching backwards finds the latest stop. The range from rbegin to it then holds just the
    // events recorded after it, so a click found there came later. The assertion between them
    // matters: without a stop, the range would be the whole recording.
    auto stop = std::find_if(played.rbegin(), played.rend(), [](const engine::AudioEvent& e) {
        return e.kind == engine::AudioEventKind::Stop;
    });
    ASSERT_NE(stop, played.rend());
    EXPECT_TRUE(std::any_of(played.rbegin(), stop, [](const engine::AudioEvent& e) {
        return e.kind == engine::AudioEventKind::PlayOneShot && e.clip == "ui_click";
    }));
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Gameplay");
}

// Skipped before the first line: the opening neither speaks it under the loading cover nor
// carries it into the gameplay.
TEST_F(MainCodeIntroTest, SkipBeforeTheFirstLineLeavesTheLineUnspoken) {
    StartIntro();
    StepSeconds(1.5);
    Click(intro->buSkip.Get());
    StepSeconds(1.0);  // the opening would have spoken at 2 s, under the cover
    EXPECT_EQ(OneShots("voice0"), 0);
    Step(120);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Gameplay");
    EXPECT_EQ(OneShots("voice0"), 0);
}

TEST_F(MainCodeIntroTest, EverySoundEventPlaysItsClipAndEveryEventIsLogged) {
    StartIntro();
    // Each clip has a name of its own, so an event that played the wrong one would show up.
    intro->auScene2OpenDoor = Clip("open_door", 0.5);
    intro->auScene2Starting = Clip("starting", 0.5);
    intro->auScene1DetetiveTalking = Clip("talking", 0.5);
    intro->auScene1ShowingDocument = Clip("document", 0.5);
    intro->auSceneShowingHouse = Clip("house", 0.5);
    Step();
    const std::vector<std::pair<EVENT, const char*>> events = {
        {EVENT::sound_scene2_red_house, "red_house"},
        {EVENT::sound_scene2_open_door, "open_door"},
        {EVENT::sound_scene2_starting, "starting"},
        {EVENT::sound_scene1_detective_talking, "talking"},
        {EVENT::sound_scene1_showing_document, "document"},
        {EVENT::sound_scene1_showing_house, "house"}};
    for (const auto& [event, clip] : events) {
        // Events are posted directly, without running the door's animation, and each must add its
        // own clip as the latest sound.
        door->GetComponent<IntroEvent>()->PostEvent(event);
        EXPECT_EQ(OneShotsPlayed().back(), clip);
    }
    EXPECT_TRUE(log->Contains("sound_scene1_showing_house"));
    // None of the six sound events may start a scene load; that belongs to go_to_gameplay.
    EXPECT_FALSE(UI()->SCENE_MANAGER->isLoadingScene);
}

TEST_F(MainCodeIntroTest, VoiceLinesClampTheirIndexAndALineWithoutAVoiceIsSilent) {
    StartIntro("A * B * C", 2);
    Step();
    TheVoiceManager::TextVoice& v = Voice();
    // With three lines the valid indexes are 0 to 2, so -5 becomes 0 and 9 becomes 2.
    EXPECT_EQ(v.GetText(-5), "A");
    EXPECT_EQ(v.GetText(9), "C");
    v.PlayVoice(-1);
    EXPECT_EQ(OneShotsPlayed().back(), "voice0");
    const int stops = Stops();
    // Index 2 is a valid line but lies beyond the two voices. The running voice is stopped and
    // nothing replaces it.
    v.PlayVoice(2);
    // The third line has no voice: the second one is not replayed for it.
    EXPECT_EQ(Stops(), stops + 1);
    EXPECT_EQ(OneShots("voice1"), 0);
}

}  // namespace
}  // namespace game_test
