/*
 * Tests timelines played by FilmPlayer and Animator on a small stage of named objects. The JSON is
 * parsed into an asset, the player finds its targets by name, blends their tracks into transforms,
 * colours and active flags, and calls operations on components through reflection. The Cues
 * component on the bell collects those calls, so that a test can compare their order and number.
 * Setting the time only applies the picture, while playing through harness steps also fires
 * events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"
#include "engine/media/Animator.h"
#include "engine/media/FilmPlayer.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace media_test {

// The member names are what the JSON arguments spell out, so renaming one breaks the films below.
enum class Cue { open = 0, close = 1 };

/// Writes down every operation a timeline calls on it, with the game time it was called at.
class Cues : public engine::Component {
  public:
    // One entry per call, in call order, with the argument after the name.
    std::vector<std::string> calls;
    void Ring() { calls.push_back("Ring"); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    void Take(Cue cue) { calls.push_back(cue == Cue::open ? "Take open" : "Take close"); }
};

}  // namespace media_test

// Registers the member names, which is how the text "close" becomes Cue::close and how "ajar" can
// be refused. The macros stand outside the namespace and so name their types in full.
KEYHOLE_ENUM(media_test::Cue, open, close)
KEYHOLE_REFLECT(media_test::Cues, engine::Component, OPERATION(Ring), OPERATION(Say),
                OPERATION(Take))

namespace media_test {
namespace {

using engine::FilmPlayer;
using nlohmann::json;

// Parses a timeline into a fresh asset of either kind. A parse failure marks the test as failed
// with the first problem's message but still returns the asset, so the test runs on with whatever
// was read.
template <class Asset>
std::shared_ptr<Asset> Parsed(const json& j) {
    auto asset = std::make_shared<Asset>();
    std::vector<engine::ContentProblem> problems;
    EXPECT_TRUE(engine::Timeline::Parse(j, "test.json", asset->timeline, problems))
        << (problems.empty() ? "" : problems[0].message);
    return asset;
}
// Pointers to the two instantiations, so that tests can write Film(...) and Clip(...) like plain
// functions.
const auto Film = Parsed<engine::FilmAsset>;
const auto Clip = Parsed<engine::AnimationClipAsset>;

// A stage with a door (switched on at 1 s), a cart (moving from x 0 to 4 over 2 s), a lamp
// (tinted from black to white over 2 s) and a bell that takes the film's calls.
class FilmPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World& world = harness.GetWorld();
        // The targets are children of the stage, and the player sits on the stage itself; the film
        // refers to them by these object names.
        stage = world.CreateObject("Stage");
        door = world.CreateObject("Door", stage);
        cart = world.CreateObject("Cart", stage);
        lamp = world.CreateObject("Lamp", stage)->AddComponent<engine::SpriteRenderer>();
        cues = world.CreateObject("Bell", stage)->AddComponent<Cues>();
        player = stage->AddComponent<FilmPlayer>();
        // The Ring and Take events give no component, so the operation is looked up among the
        // components on the bell; the Say event names Cues outright. The last event lies exactly
        // on the film's length and must still be called.
        player->film = Film(json::parse(R"({"type": "Film", "length": 2,
          "tracks": [
            {"target": "Door", "kind": "activation",
             "keys": [{"time": 0, "value": false}, {"time": 1, "value": true}]},
            {"target": "Cart", "kind": "position",
             "keys": [{"time": 0, "value": [0, 0]}, {"time": 2, "value": [4, 0]}]},
            {"target": "Cart", "kind": "rotation",
             "keys": [{"time": 0, "value": 0}, {"time": 2, "value": 90}]},
            {"target": "Door", "kind": "scale",
             "keys": [{"time": 0, "value": [1, 1]}, {"time": 2, "value": [3, 0.5]}]},
            {"target": "Lamp", "kind": "color", "component": "SpriteRenderer",
             "keys": [{"time": 0, "value": "#000000"}, {"time": 2, "value": "#FFFFFF"}]}],
          "events": [
            {"time": 0, "target": "Bell", "operation": "Ring"},
            {"time": 1, "target": "Bell", "component": "Cues", "operation": "Say", "argument": "half"},
            {"time": 2, "target": "Bell", "operation": "Take", "argument": "close"}]})"));
        harness.Step();
    }

    engine::Harness harness;
    engine::Object* stage = nullptr;
    engine::Object* door = nullptr;
    engine::Object* cart = nullptr;
    engine::SpriteRenderer* lamp = nullptr;
    Cues* cues = nullptr;
    FilmPlayer* player = nullptr;
};

TEST_F(FilmPlayerTest, SettingTheTimeAppliesTheStateThereWithoutPlayingOrCalling) {
    struct Case {
        double time;
        bool doorOn;
        float cartX;
        float grey;
    };
    // Grey is time / 2 held to 0..1, so 0.5 s gives 0.25 and a cart x of 1. At 1.0 the door is
    // already on, since a key counts from its own time. 9 and -3 fall outside the film and give
    // the states at 2 and 0.
    for (const Case c : {Case{0.0, false, 0.0f, 0.0f}, Case{0.5, false, 1.0f, 0.25f},
                         Case{1.0, true, 2.0f, 0.5f}, Case{2.0, true, 4.0f, 1.0f},
                         Case{9.0, true, 4.0f, 1.0f}, Case{-3.0, false, 0.0f, 0.0f}}) {
        player->SetTime(c.time);
        EXPECT_EQ(door->ActiveSelf(), c.doorOn) << "at " << c.time;
        EXPECT_NEAR(cart->GetTransform()->LocalPosition().x, c.cartX, 1e-4) << "at " << c.time;
        EXPECT_NEAR(lamp->color.r, c.grey, 1e-4) << "at " << c.time;
        // Rotation and scale blend like position: grey runs 0..1 over the same two seconds.
        EXPECT_NEAR(cart->GetTransform()->LocalEulerAngles().z, 90.0f * c.grey, 1e-3);
        EXPECT_NEAR(door->GetTransform()->LocalScale().x, 1.0f + 2.0f * c.grey, 1e-4);
        EXPECT_NEAR(door->GetTransform()->LocalScale().y, 1.0f - 0.5f * c.grey, 1e-4);
        EXPECT_FLOAT_EQ(door->GetTransform()->LocalScale().z, 1.0f);
    }
    // The last case asked for -3, so the stored time itself is held to 0, not just the picture.
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
    EXPECT_FALSE(player->IsPlaying());
    // Steps on to show that no call was merely put off, although the times set above jumped across
    // all three events.
    harness.Step(10);
    EXPECT_TRUE(cues->calls.empty());
    EXPECT_DOUBLE_EQ(player->Duration(), 2.0);
}

TEST_F(FilmPlayerTest, PlayingCallsEachEventOnceAndStopsOnTheLastPicture) {
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // 1.5 s covers the events at 0 and 1 but not the one at 2.
    harness.StepSeconds(1.5);
    EXPECT_EQ(cues->calls, (std::vector<std::string>{"Ring", "Say half"}));
    EXPECT_TRUE(door->ActiveSelf());

    // Paused, the time and the picture hold; Resume goes on from there.
    player->Pause();
    const double held = player->Time();
    harness.StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(player->Time(), held);
    player->Resume();
    // 1.5 + 1.0 s would overshoot; the time has to rest at exactly 2, with the final event called
    // once.
    harness.StepSeconds(1.0);
    EXPECT_EQ(cues->calls, (std::vector<std::string>{"Ring", "Say half", "Take close"}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->Time(), 2.0);
    EXPECT_NEAR(cart->GetTransform()->LocalPosition().x, 4.0f, 1e-4);

    // Play at the end starts again from the beginning.
    player->Play();
    // Checked before any step: Play applies the picture at time 0 at once, which switches the door
    // off again.
    EXPECT_FALSE(door->ActiveSelf());
    harness.StepSeconds(2.5);
    // Three calls from the first run and three from the second.
    EXPECT_EQ(cues->calls.size(), 6u);
}

TEST_F(FilmPlayerTest, StopPutsTheTimeBackWithoutTouchingThePicture) {
    player->Play();
    // 1.2 s is past the door's key at 1 s, so the door is on. It stays on after Stop, although the
    // film has it off at time 0.
    harness.StepSeconds(1.2);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
    EXPECT_TRUE(door->ActiveSelf());
    // Resume only continues a paused film.
    player->Resume();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FilmPlayerTest, ALoopingFilmCallsItsEventsOnEveryPass) {
    auto loop = Film(json::parse(R"({"type": "Film", "length": 1, "loop": true,
        "events": [{"time": 0.5, "target": "Bell", "operation": "Ring"}]})"));
    player->film = loop;
    player->Play();
    // Events fall at 0.5, 1.5 and 2.5 s of running time; the fourth would come at 3.5.
    harness.StepSeconds(3.2);
    EXPECT_EQ(cues->calls.size(), 3u);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->Time(), 1.0);
}

TEST_F(FilmPlayerTest, EventsThatReachNothingAreLoggedAndPlayGoesOn) {
    engine::LogCapture log;
    // Three events fail in different ways: no such object, no such operation, no such enum member.
    // The bad argument gets past parsing here because the event names no component to check it
    // against. The last event shows that the failures before it did not end the film.
    player->film = Film(json::parse(R"({"type": "Film", "length": 1, "events": [
        {"time": 0.1, "target": "Nowhere", "operation": "Ring"},
        {"time": 0.2, "target": "Door", "operation": "Ring"},
        {"time": 0.3, "target": "Bell", "operation": "Take", "argument": "ajar"},
        {"time": 0.4, "target": "Bell", "operation": "Ring"}]})"));
    player->Play();
    harness.StepSeconds(1.5);
    EXPECT_TRUE(log.Contains("no object 'Nowhere' for Ring"));
    EXPECT_TRUE(log.Contains("no component on 'Door' has the operation Ring"));
    EXPECT_EQ(cues->calls, std::vector<std::string>{"Ring"});
}

TEST(FilmFormatTest, AnEnumArgumentMustNameAMemberWhenTheComponentIsGiven) {
    engine::Timeline timeline;
    std::vector<engine::ContentProblem> problems;
    // With the component named, the operation's parameter type is known while parsing, so "ajar"
    // is refused there. The second event is valid and must add no problem.
    EXPECT_FALSE(engine::Timeline::Parse(json::parse(R"({"events": [
        {"time": 0, "target": "Bell", "component": "Cues", "operation": "Take", "argument": "ajar"},
        {"time": 1, "target": "Bell", "component": "Cues", "operation": "Take", "argument": "open"}]})"),
                                         "film.json", timeline, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "events[0].argument");
    EXPECT_NE(problems[0].message.find("'ajar' is not a member of"), std::string::npos)
        << problems[0].message;
}

TEST_F(FilmPlayerTest, NoFilmMeansNothingPlays) {
    // Every call below has to cope with a null film; its duration reads as 0.
    player->film = nullptr;
    player->Play();
    player->SetTime(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->Duration(), 0.0);
}

TEST_F(FilmPlayerTest, AnimatorTriggersStartNamedClipsThatMoveOnWhenTheyEnd) {
    engine::LogCapture log;
    auto* animator = stage->AddComponent<engine::Animator>();
    auto wave = Clip(json::parse(R"({"type": "AnimationClip", "length": 1,
        "tracks": [{"target": "Cart", "kind": "position",
                    "keys": [{"time": 0, "value": [0, 1]}, {"time": 1, "value": [0, 3]}]}],
        "events": [{"time": 1, "target": "Bell", "operation": "Say", "argument": "bye"}]})"));
    // A single key holds the cart at y 0 for the whole loop, so the y position tells which clip is
    // running.
    auto idle = Clip(json::parse(R"({"type": "AnimationClip", "length": 1, "loop": true,
        "tracks": [{"target": "Cart", "kind": "position", "keys": [{"time": 0, "value": [0, 0]}]}]})"));
    // Each state gives its name, its clip, the trigger that starts it and the state to go to when
    // the clip ends. Idle leaves the last two empty and simply loops.
    animator->states = {{"Idle", idle, "", ""}, {"Wave", wave, "isWaving", "Idle"}};
    animator->defaultState = "Idle";
    // The default state is entered in this step.
    harness.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");

    animator->SetTrigger("isWaving");
    harness.StepSeconds(0.5);
    EXPECT_EQ(animator->CurrentState(), "Wave");
    // Halfway from y 1 to y 3 is 2; the wide tolerance leaves room for a frame more or less.
    EXPECT_NEAR(cart->GetTransform()->LocalPosition().y, 2.0f, 0.1f);
    // A trigger while the clip runs starts it again from the beginning.
    animator->SetTrigger("isWaving");
    harness.StepSeconds(0.5);
    // A full second has passed since the first trigger, so without the restart the event at 1 s
    // would be due by now. The new pass is only halfway.
    EXPECT_TRUE(cues->calls.empty());
    harness.StepSeconds(0.6);
    // 0.5 + 0.6 s passes the clip's end: the event lying on the end is called before Idle takes
    // over.
    EXPECT_EQ(cues->calls, std::vector<std::string>{"Say bye"});
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_NEAR(cart->GetTransform()->LocalPosition().y, 0.0f, 1e-4);

    animator->SetTrigger("isDancing");
    // An unknown trigger is reported right away, without a step, and leaves the state as it is.
    EXPECT_TRUE(log.Contains("no state for trigger 'isDancing'"));
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

}  // namespace
}  // namespace media_test
