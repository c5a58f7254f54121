/*
 * Plays short JSON walkthroughs against a small scene and checks either the effect on the scene or
 * the exact failure line. The fixture builds the scene once per test, and Play parses a text,
 * attaches a runner to the world and steps the harness frame by frame until the runner is done.
 * Pointer effects come back through FingerJournal, button clicks through a counter that
 * walkthroughs can also read as the "clicks" expectation. The scene and the counter carry over
 * between Play calls of one test, so the order of those calls matters. The parser is also tested
 * alone, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/frontend/Walkthrough.h"
#include "engine/frontend/WalkthroughReadings.h"
#include "engine/frontend/WalkthroughRunner.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdScreen.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Journals the pointer hooks its object receives, with world positions for drags.
class FingerJournal : public Component {
  public:
    // Drags are kept out of this list, so a test can compare the whole press, release and tap
    // sequence without knowing how many frames a movement took.
    std::vector<std::string> events;
    std::vector<Vec2> drags;
    void OnPress(const PointerEvent&) override { events.push_back("press"); }
    void OnDrag(const PointerEvent& e) override { drags.push_back(e.worldPosition); }
    void OnRelease(const PointerEvent&) override { events.push_back("release"); }
    void OnTap(const PointerEvent&) override { events.push_back("tap"); }
};

// An 800x600 screen showing a camera of half-height 5 at the origin (one unit is 60 pixels):
// a tappable Box at (2, 1), a Chest under a Lid (both tappable, the lid on top), a Far box out
// of view, a Sleeping box inactive, and a canvas with an Ok button and a hidden Popup panel
// that covers the whole screen when shown.
class WalkthroughRunnerTest : public ::testing::Test {
  protected:
    // App and Input hold state shared by all tests of the process, so both are reset before the
    // scene is built. The screen size has to follow App::Reset and is what the pixel positions in
    // the failure lines rest on: Box at (2, 1) appears at (400 + 2 * 60, 300 + 1 * 60) = (520,
    // 360).
    void SetUp() override {
        App::Reset();
        App::SetScreenSize(800, 600);
        Input::Reset();
        world.CreateObject("Cam")->AddComponent<Camera>()->isMain = true;
        Object* room = world.CreateObject("Room");
        box = AddBox("Box", room, {2, 1});
        AddBox("Chest", room, {-2, 0});
        // Same place and same z as Chest, but created later, which is what puts the lid on top.
        // Swapping these two lines would swap which one can be tapped.
        AddBox("Lid", room, {-2, 0});
        // The view is 800 / 60 = 13.3 units wide, so it ends near x = 6.7 and 40 is well outside
        // it.
        AddBox("Far", room, {40, 0});
        AddBox("Sleeping", room, {0, -3})->GetObject()->SetActive(false);
        Object* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Object* ok = world.CreateObject("Ok", canvas);
        ok->AddComponent<RectTransform>()->Pin({0, 0}, {100, 50}, {20, 20});
        ok->AddComponent<Image>();
        ok->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        popup = world.CreateObject("Popup", canvas);
        Object* panel = world.CreateObject("Panel", popup);
        panel->AddComponent<RectTransform>()->Stretch();
        panel->AddComponent<Image>();
        // Has to start inactive: the stretched panel would otherwise cover Box and Ok, and the
        // taps of the other tests would fail.
        popup->SetActive(false);
        // A reading compares the expected value with the live one and returns an empty text when
        // they agree, otherwise the words that follow "but" in the failure line. With 1 expected
        // and no click so far it returns "clicks are 0".
        WalkthroughReadings::Add(
            "clicks", WalkthroughValue::Kind::Number,
            [this](const WalkthroughValue& v, const auto&) {
                return v.number == clicks ? std::string() : "clicks are " + std::to_string(clicks);
            });
    }
    void TearDown() override {
        // The registry outlives the fixture and the reading captures `this`, so it has to go
        // before the fixture does.
        WalkthroughReadings::Remove("clicks");
        App::Reset();
    }

    // The box is one unit square around `at`, so Box at (2, 1) covers x from 1.5 to 2.5 and y from
    // 0.5 to 1.5. z is 0 for all boxes, which leaves creation order to decide between overlapping
    // ones. The returned journal belongs to the new object.
    FingerJournal* AddBox(const char* name, Object* parent, Vec2 at) {
        Object* o = world.CreateObject(name, parent);
        o->GetTransform()->SetLocalPosition({at.x, at.y, 0});
        o->AddComponent<BoxCollider2D>()->size = {1, 1};
        return o->AddComponent<FingerJournal>();
    }

    // Plays `text` to its end (or 2000 frames); the failure line, "" when every step held.
    std::string Play(const std::string& text) {
        std::vector<ContentProblem> problems;
        auto walkthrough = Walkthrough::Parse(text, "test.json", problems);
        // Text that does not parse gives a line starting with "malformed: ", so a typing error in
        // a test's JSON cannot be taken for a step that failed.
        if (!walkthrough) return "malformed: " + ProblemLines(problems).front();
        WalkthroughRunner runner(*walkthrough);
        runner.Attach(world);
        for (int i = 0; i < 2000 && !runner.IsDone(); ++i) harness.Step(1);
        // Turns a walkthrough still running after the last frame into a failure. For a runner that
        // has already ended, the tests rely on this call leaving its result alone: a passed one
        // still gives "".
        runner.Stop("did not end");
        return runner.Failure();
    }

    Harness harness;
    // Bound to the harness's world, so `harness` must stay declared above it; members are
    // initialised in the order of their declaration.
    World& world = harness.GetWorld();
    FingerJournal* box = nullptr;
    Object* popup = nullptr;
    int clicks = 0;
};

TEST_F(WalkthroughRunnerTest, TapAndClickReachWhatTheyAimAt) {
    EXPECT_EQ(Play(R"({"steps": [{"tap": "Room/Box"}, {"click": "Canvas/Ok"},
                                 {"expect": {"clicks": 1}}]})"),
              "");
    // The tap hook comes after the release. The click on Ok adds nothing here, since it goes to
    // the canvas and not to the box.
    EXPECT_EQ(box->events, (std::vector<std::string>{"press", "release", "tap"}));
}

// A tap the object could not receive fails its step with one line naming the step, and no
// finger goes down anywhere.
TEST_F(WalkthroughRunnerTest, TapThatCannotReachTheObjectFailsTheStep) {
    struct Case {
        const char* step;
        const char* failure;
    };
    const Case cases[] = {
        {R"({"tap":"Room/Missing"})", "there is no object Room/Missing"},
        {R"({"tap":"Room/Sleeping"})", "Room/Sleeping is inactive"},
        {R"({"tap":"Room/Far"})", "Room/Far is off screen (no active camera shows it)"},
        {R"({"tap":"Room/Chest"})", "Room/Chest is covered by 'Room/Lid' at (280, 300)"},
        {R"({"tap":"Canvas/Ok"})", "Canvas/Ok has no collider to tap"},
        {R"({"click":"Room/Box"})", "Room/Box is not a UI element"},
    };
    // The harmless wait in front makes the tested step the second one, which shows that steps are
    // counted from 1 and that the line names the failing step and not just the first. Looking for
    // the text with rfind from position 0 checks a prefix, so the message may go on after the
    // expected words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string failure =
            Play(std::string(R"({"steps": [{"wait": 0}, )") + c.step + "]}");
        EXPECT_EQ(failure.rfind(std::string("test.json: step 2 ") + c.step + ": " + c.failure, 0),
                  0u)
            << failure;
    }
    // Had the finger gone down on the covered Chest, the Lid would have received it, so both
    // journals must be empty.
    for (const char* name : {"Room/Chest", "Room/Lid"})
        EXPECT_TRUE(world.FindObject(name)->GetComponent<FingerJournal>()->events.empty()) << name;
}

// The position in the message is where the finger would have landed: (520, 360) is the centre of
// Box. The failure line repeats the step in compact JSON, so the space after the colon in the
// input is gone in the expected text.
TEST_F(WalkthroughRunnerTest, TapCoveredByAPopupFails) {
    popup->SetActive(true);
    EXPECT_EQ(
        Play(R"({"steps": [{"tap": "Room/Box"}]})"),
        R"(test.json: step 1 {"tap":"Room/Box"}: Room/Box is covered by UI 'Canvas/Popup/Panel' at (520, 360))");
    EXPECT_EQ(
        Play(R"({"steps": [{"click": "Canvas/Ok"}]})"),
        R"(test.json: step 1 {"click":"Canvas/Ok"}: Canvas/Ok is covered by UI 'Canvas/Popup/Panel' at (34, 22))");
    EXPECT_TRUE(box->events.empty());
    EXPECT_EQ(clicks, 0);
}

// An expectation that does not hold names the key, what was expected and what was found; until
// waits for it and gives up at its timeout.
TEST_F(WalkthroughRunnerTest, StepThatMissesSaysWhatDiffered) {
    // The box is tapped and not the button, so this step leaves `clicks` at 0. The last
    // walkthrough of this test depends on that: its single click must bring the count to exactly 1
    // for its "until" to hold.
    EXPECT_EQ(
        Play(R"({"steps": [{"tap": "Room/Box"}, {"expect": {"clicks": 1}}]})"),
        R"(test.json: step 2 {"expect":{"clicks":1}}: expected "clicks": 1, but clicks are 0)");
    EXPECT_EQ(
        Play(R"({"steps": [{"until": {"clicks": 2}, "timeout": 0.5}]})"),
        R"(test.json: step 1 {"until":{"clicks":2},"timeout":0.5}: not within 0.5 s: expected "clicks": 2, but clicks are 0)");
    EXPECT_EQ(
        Play(R"({"steps": [{"click": "Canvas/Ok"}, {"until": {"clicks": 1}},
                                 {"expect": {"log": "never written"}}]})"),
        R"(test.json: step 3 {"expect":{"log":"never written"}}: expected "log": "never written", but no log line contains "never written")");
}

// Press, move and release are one drag through the camera of the press; drag does it at once.
// `to` and `move` are world positions, reached on the last frame of the movement.
TEST_F(WalkthroughRunnerTest, DragsMoveThroughTheCameraOfThePress) {
    EXPECT_EQ(Play(R"({"steps": [{"press": "Room/Box"}, {"move": [4, 2], "frames": 4},
                                 {"release": true}, {"drag": "Room/Box", "to": [0, -2], "frames": 2}]})"),
              "");
    // One drag per frame of movement: 4 from "move" and 2 from "drag". Index 3 is therefore the
    // end of the first movement and index 5 the end of the second.
    ASSERT_EQ(box->drags.size(), 6u);
    EXPECT_NEAR(box->drags[3].x, 4, 1e-3);
    EXPECT_NEAR(box->drags[3].y, 2, 1e-3);
    EXPECT_NEAR(box->drags[5].x, 0, 1e-3);
    EXPECT_NEAR(box->drags[5].y, -2, 1e-3);
    // Neither gesture ends in a tap, because (4, 2) and (0, -2) both lie outside the box when the
    // finger lifts.
    EXPECT_EQ(box->events, (std::vector<std::string>{"press", "release", "press", "release"}));
    // Play makes a new runner each time, and this one has had no press of its own, so there is
    // nothing to release.
    EXPECT_EQ(Play(R"({"steps": [{"release": true}]})"),
              R"(test.json: step 1 {"release":true}: the finger is not down ("press" first))");
}

// A full-screen advert takes every touch: the next tap waits until it has closed.
TEST_F(WalkthroughRunnerTest, ATapWaitsWhileAnAdvertCoversTheScreen) {
    // Open cards are static state, so they are cleared here and again at the end to keep an advert
    // from blocking other tests.
    AdScreen::Reset();
    const int card = AdScreen::OpenCard("primary", AdFormat::Interstitial, 5);
    std::vector<ContentProblem> problems;
    WalkthroughRunner runner(
        *Walkthrough::Parse(R"({"steps": [{"tap": "Room/Box"}]})", "t", problems));
    runner.Attach(world);
    // The runner is stepped by hand instead of through Play, since the card must be closed
    // halfway. Thirty frames pass with the step still pending: it neither fails nor touches the
    // box.
    harness.Step(30);
    EXPECT_TRUE(box->events.empty());
    AdScreen::CloseCard(card);
    // Three frames are enough for the waiting tap to go down, come up and end the walkthrough.
    harness.Step(3);
    EXPECT_TRUE(runner.Passed()) << runner.Failure();
    EXPECT_EQ(box->events, (std::vector<std::string>{"press", "release", "tap"}));
    AdScreen::Reset();
}

TEST_F(WalkthroughRunnerTest, SelectTapsTheSlotTheGameNames) {
    const auto saved = WalkthroughReadings::GetSlotFinder();
    // A finder returns the object to tap, or null with the reason in `why`, and that reason
    // becomes the failure text. The null is cast to Object* because both returns of the lambda
    // must have the same type.
    WalkthroughReadings::SetSlotFinder([this](const std::string& id, std::string& why) {
        if (id == "key") return world.FindObject("Canvas/Ok");
        why = "no slot holds " + id;
        return static_cast<Object*>(nullptr);
    });
    EXPECT_EQ(Play(R"({"steps": [{"select": "key"}, {"expect": {"clicks": 1}}]})"), "");
    EXPECT_EQ(Play(R"({"steps": [{"select": "gear"}]})"),
              R"(test.json: step 1 {"select":"gear"}: no slot holds gear)");
    // The finder captures `this` and is kept beyond the test, so the earlier one is put back.
    WalkthroughReadings::SetSlotFinder(saved);
}

// A malformed file is reported as content problems (file, step, what is wrong), never played.
TEST(WalkthroughFileTest, MalformedFilesAreContentProblems) {
    // No fixture registers the reading here. Without it, "clicks" would be reported as an unknown
    // expectation, and the case giving it the text "1" would not reach the check of the value's
    // type.
    WalkthroughReadings::Add("clicks", WalkthroughValue::Kind::Number,
                             [](const WalkthroughValue&, const auto&) { return std::string(); });
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"steps": [ {"tap": "A"} )", "w.json:1: "},
        {R"([])", "w.json: a walkthrough is an object with \"steps\""},
        {R"({"scene": "X"})", "w.json: field 'steps': is missing"},
        {R"({"steps": []})", "w.json: field 'steps': must be a non-empty list"},
        {R"({"steps": [{"tap": "A"}], "speed": 2})", "w.json: field 'speed': is not a key"},
        {R"({"steps": [{"tap": "A"}], "screen": [0, 10]})", "w.json: field 'screen': must be"},
        {R"({"steps": [{"tap": "A"}], "fresh": "yes"})", "w.json: field 'fresh': must be true"},
        {R"({"steps": [{"tap": 3}]})",
         "w.json: field 'step 1.tap': must be an object path (a non-empty text), not an integer"},
        {R"({"steps": [{"tap": "A", "click": "B"}]})", "w.json: field 'step 1': has two actions"},
        {R"({"steps": [{"jump": "A"}]})", "w.json: field 'step 1': names no action"},
        {R"({"steps": [{"tap": "A", "frames": 3}]})",
         "w.json: field 'step 1.frames': is not a key of a 'tap' step"},
        {R"({"steps": [{"drag": "A"}]})", "w.json: field 'step 1': a drag needs \"to\""},
        {R"({"steps": [{"drag": "A", "to": [1]}]})", "w.json: field 'step 1.to': must be a world"},
        {R"({"steps": [{"move": [1, 2], "frames": 0}]})",
         "w.json: field 'step 1.frames': must be a whole number of frames"},
        {R"({"steps": [{"release": false}]})", "w.json: field 'step 1.release': must be true"},
        {R"({"steps": [{"swipe": "left"}]})", "w.json: field 'step 1.swipe': must be \"Left\""},
        {R"({"steps": [{"key": "hyper"}]})", "w.json: field 'step 1.key': must name a key"},
        {R"({"steps": [{"wait": -1}]})",
         "w.json: field 'step 1.wait': must be a number of seconds"},
        {R"({"steps": [{"until": {"clicks": 1}, "timeout": 0}]})",
         "w.json: field 'step 1.timeout': must be a number of seconds above 0"},
        {R"({"steps": [{"expect": {}}]})", "w.json: field 'step 1.expect': must be an object of"},
        {R"({"steps": [{"expect": {"nonsense": 1}}]})",
         "w.json: field 'step 1.expect.nonsense': unknown expectation (known: scene, log"},
        {R"({"steps": [{"expect": {"clicks": "1"}}]})",
         "w.json: field 'step 1.expect.clicks': must be a whole number, not a string"},
        {R"({"steps": [{"seed": -1}]})",
         "w.json: field 'step 1.seed': must be a whole number from 0"},
        {R"({"steps": [{"seed": 1.5}]})",
         "w.json: field 'step 1.seed': must be a whole number from 0"},
        {R"({"steps": [{"wait": 1}, {"tap": ""}]})",
         "w.json: field 'step 2.tap': must be an object path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ContentProblem> problems;
        EXPECT_FALSE(Walkthrough::Parse(c.text, "w.json", problems));
        ASSERT_FALSE(problems.empty());
        // Only the first problem is compared, and only its beginning. A syntax error gives a line
        // of the file ("w.json:1: "), the other cases the file and mostly the field at fault, such
        // as 'step 2.tap' with steps counted from 1.
        EXPECT_EQ(problems.front().Text().rfind(c.problem, 0), 0u) << problems.front().Text();
    }
    WalkthroughReadings::Remove("clicks");
}

// A seed step restarts the random source where it stands, so what is dealt after it is the same
// whatever the game drew before.
TEST_F(WalkthroughRunnerTest, SeedRestartsTheRandomSourceWhereItStands) {
    // `first` is the first draw after seed 1. The source is then moved elsewhere by another seed
    // and five draws, so the final draw can equal `first` only if the seed step took effect and
    // nothing was drawn after it.
    Random::Seed(1);
    const int first = Random::Range(0, 1000000);
    Random::Seed(99);
    for (int i = 0; i < 5; ++i) Random::Range(0, 10);
    EXPECT_EQ(Play(R"({"steps": [{"wait": 0.1}, {"seed": 1}]})"), "");
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(WalkthroughFileTest, ReadsEveryStepKind) {
    std::vector<ContentProblem> problems;
    auto w = Walkthrough::Parse(
        R"({"scene": "TestHouse", "screen": [1024, 768], "fresh": true, "note": "all kinds",
            "steps": [{"tap": "A"}, {"press": "A"}, {"move": [1.5, 2]}, {"release": true},
                      {"drag": "A", "to": [4, 0], "frames": 5}, {"select": "key"},
                      {"swipe": "Up"}, {"click": "C/B"}, {"key": "back", "note": "leave"},
                      {"wait": 1.5}, {"until": {"scene": "X"}, "timeout": 3},
                      {"expect": {"scene": "X", "log": "L"}}, {"seed": 7}]})",
        "w.json", problems);
    ASSERT_TRUE(w) << ProblemLines(problems).front();
    EXPECT_EQ(w->scene, "TestHouse");
    EXPECT_EQ(w->screenWidth, 1024);
    EXPECT_TRUE(w->fresh);
    // Steps are held from index 0, so "seed", the thirteenth, is steps[12]. ASSERT stops the test
    // here if the list is short, before the lines below index into it.
    ASSERT_EQ(w->steps.size(), 13u);
    EXPECT_EQ(w->steps[12].seed, 7u);
    EXPECT_EQ(w->steps[2].frames, Walkthrough::kDefaultMoveFrames);
    EXPECT_EQ(w->steps[4].frames, 5);
    EXPECT_EQ(w->steps[4].to, (Vec2{4, 0}));
    EXPECT_EQ(w->steps[6].direction, Walkthrough::Direction::Up);
    EXPECT_EQ(w->steps[8].key, KeyCode::Escape);
    // The timeout of an "until" step is stored in `seconds`.
    EXPECT_EQ(w->steps[10].seconds, 3);
    EXPECT_EQ(w->steps[11].expectations.size(), 2u);
    // The step's text is kept without the spaces of the file; this is the form the failure lines
    // quote.
    EXPECT_EQ(w->steps[10].json, R"({"until":{"scene":"X"},"timeout":3})");
}

}  // namespace
}  // namespace engine
