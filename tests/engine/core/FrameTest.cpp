/*
 * Checks the frame loop, the virtual clock and injected input by advancing a Harness one step at a
 * time. For the frame order, components, hooks, a posted call and a scene builder append words to
 * one shared list, which is then compared as a single string. Time, SceneManager and Input are
 * used through static calls, so the tests undo some of what they set there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Shared by the components, the hooks and the scene builder; the test clears it before creating
// anything.
std::vector<std::string> order;

class Stepper : public Component {
  public:
    // Limits the one-time work to the first update. Later updates must not repeat it, since the
    // child at index 0 is gone by then.
    bool first = true;
    void OnStart() override { order.push_back("start"); }
    void OnUpdate() override {
        order.push_back("update");
        if (first) {
            first = false;
            Schedule("s", 0, [] { order.push_back("scheduled"); });
            StartRoutine(Tick());
            // Destruction is deferred: the child's "destroy" is logged only after "render",
            // although the request is made during the update.
            GetWorld()->Destroy(GetObject()->GetTransform()->GetChild(0)->GetObject());
        }
    }
    // Resumes a frame later, so "routine" appears after the second "update" and not in the frame
    // that started it.
    Routine Tick() {
        co_await NextFrame();
        order.push_back("routine");
    }
};

class Doomed : public Component {
  public:
    void OnDestroy() override { order.push_back("destroy"); }
};

TEST(FrameTest, StepsRunInTheDocumentedOrder) {
    Harness harness;
    World& world = harness.GetWorld();
    order.clear();
    Object* o = world.CreateObject("O");
    o->AddComponent<Stepper>();
    world.CreateObject("Child", o)->AddComponent<Doomed>();
    SceneManager::RegisterBuilder("FrameTestScene", [](World& w, Scene&) {
        w.CreateObject("New");
        order.push_back("activate");
        return true;
    });
    // The Stepper on O has to outlive the scene loads below; otherwise no "update" could follow
    // the bar.
    o->DontDestroyOnLoad();
    world.AddFrameHook(FramePhase::Input, [] { order.push_back("input"); });
    world.AddFrameHook(FramePhase::UiEvents, [] { order.push_back("ui"); });
    world.AddFrameHook(FramePhase::PointerHooks, [] { order.push_back("pointer"); });
    int renderKey = world.AddFrameHook(FramePhase::Render, [] { order.push_back("render"); });
    MainThread::Post([] { order.push_back("posted"); });
    harness.Step();
    world.LoadScene("FrameTestScene");  // asked from inside a frame would wait; outside: at once
    order.push_back("|");
    // Activates only at the end of the second of the two frames stepped below, hence the single
    // "activate" at the very end.
    world.LoadSceneAsync("FrameTestScene");
    // After this the expected text has no "render" behind the bar. "posted" is also missing there,
    // because a posted call runs once.
    world.RemoveFrameHook(renderKey);
    harness.Step(2);
    std::string joined;
    for (auto& s : order) joined += s + " ";
    EXPECT_EQ(joined,
              "posted input ui pointer start update scheduled render destroy activate | "
              "input ui pointer update routine input ui pointer update activate ");
    SceneManager::UnregisterBuilder("FrameTestScene");
}

TEST(FrameTest, VirtualClockAdvancesByTheStep) {
    Harness harness(0.1);
    EXPECT_EQ(Time::FrameCount(), 0u);
    // Ten steps of 0.1 seconds bring both clocks to 1.0.
    harness.Step(10);
    EXPECT_EQ(Time::FrameCount(), 10u);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    // A scale of 0 stops game time at 1.0 and makes DeltaTime 0, while the unscaled delta still
    // reports the full step.
    Time::SetTimeScale(0);
    harness.Step();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::LocalDateTimeText("%Y").size(), 4u);
    Time::UseVirtualClock();
}

TEST(InputTest, InjectedPointerAndKeysAreSeenForOneFrame) {
    Harness harness;
    // Injected events are seen by the next Step, so each change is followed by one.
    harness.Press({10, 20});
    harness.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    harness.Move({15, 20});
    harness.Step();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta covers one frame: from x = 10 to x = 15 gives 5.
    EXPECT_EQ(Input::PointerDelta(), (Vec2{5, 0}));
    harness.Release({15, 20});
    harness.Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    harness.Step();
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::InjectKeyDown(KeyCode::Escape);
    harness.Step();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    harness.Step();
    EXPECT_FALSE(Input::BackPressed());
    // The key was never released, so it still counts as held; only BackPressed is limited to the
    // frame of the press.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace engine
