/*
 * Checks how coroutine routines and scheduled calls move along with frames, time, scene loads and
 * the life of the component that owns them. A routine runs up to its first wait inside
 * StartRoutine, then resumes from harness.Step(). Components here note their progress in lists or
 * counters, often with the frame number attached, so a test can tell exactly when a piece ran. The
 * numbers assume that one step is a 60th of a second and that a new harness starts at frame 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"

namespace engine {
namespace {

class Runner : public Component {
  public:
    std::vector<std::string> steps;

    // Writes one entry per frame and one more on the frame after the last wait: n = 2 started at
    // frame 0 gives frame0, frame1, done2.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("frame" + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
        steps.push_back("done" + std::to_string(Time::FrameCount()));
    }
    Routine Seconds(double s, bool real) {
        steps.push_back("begin");
        co_await (real ? WaitForRealSeconds(s) : WaitForSeconds(s));
        steps.push_back("after" + std::to_string(Time::FrameCount()));
    }
    Routine Inner() {
        steps.push_back("inner1");
        co_await NextFrame();
        steps.push_back("inner2");
    }
    // The co_return makes this a coroutine although it waits for nothing.
    Routine Instant() {
        steps.push_back("instant");
        co_return;
    }
    Routine Outer() {
        steps.push_back("outer1");
        co_await Inner();
        steps.push_back("outer2@" + std::to_string(Time::FrameCount()));
        co_await Instant();
        steps.push_back("outer3@" + std::to_string(Time::FrameCount()));
    }
    // The flag is read through the pointer at each check, so it must outlive the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        steps.push_back("until" + std::to_string(Time::FrameCount()));
    }
    // Taken by value, so the coroutine frame shares ownership of the load while it is suspended.
    Routine Load(std::shared_ptr<SceneLoad> load) {
        co_await load;
        steps.push_back("loaded" + std::to_string(Time::FrameCount()));
    }
    // Has no end of its own; it runs until it is stopped or its owner is disabled or destroyed.
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    Harness harness;
    World& world = harness.GetWorld();
    // Depends on world, which depends on harness, so the order of these members matters.
    Object* object = world.CreateObject("Runner");
    Runner* runner = object->AddComponent<Runner>();
    std::string Steps() {
        std::string out;
        for (auto& s : runner->steps) out += (out.empty() ? "" : " ") + s;
        runner->steps.clear();
        return out;
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    runner->StartRoutine(runner->Frames(2));
    // The first step ran inside StartRoutine, before any frame.
    EXPECT_EQ(Steps(), "frame0");
    harness.Step();
    EXPECT_EQ(Steps(), "frame1");
    harness.Step();
    EXPECT_EQ(Steps(), "done2");
    harness.Step();
    EXPECT_EQ(Steps(), "");
}

TEST_F(RoutineTest, WaitsForGameSecondsScaledAndRealSecondsUnscaled) {
    Time::SetTimeScale(0.5f);
    runner->StartRoutine(runner->Seconds(1.0, false));
    // At scale 0.5, one game second takes two real seconds, or 120 frames, so 119 are not enough.
    harness.Step(119);
    EXPECT_EQ(Steps(), "begin");
    harness.Step();
    EXPECT_EQ(Steps(), "after120");

    // The scale is still 0.5, yet a real second takes 60 frames: 120 + 60 = 180.
    runner->StartRoutine(runner->Seconds(1.0, true));
    harness.Step(59);
    EXPECT_EQ(Steps(), "begin");
    harness.Step();
    EXPECT_EQ(Steps(), "after180");
    // The scale is set through a static call, so it is put back to 1 after use.
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, NestedRoutineCompletesBeforeTheParentGoesOn) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(Steps(), "outer1 inner1");
    // One step resumes the inner routine, finishes it and carries the parent on, all within frame
    // 1.
    harness.Step();
    // The nested one that ends at once does not cost a frame.
    EXPECT_EQ(Steps(), "inner2 outer2@1 instant outer3@1");
}

TEST_F(RoutineTest, ConditionIsCheckedFromTheNextFrame) {
    bool flag = true;
    runner->StartRoutine(runner->Until(&flag));
    EXPECT_EQ(Steps(), "");
    // The flag was true at the start but is cleared before the first check in frame 1, so starting
    // did not test it. Frames 1 to 3 keep waiting and frame 4 goes on.
    flag = false;
    harness.Step(3);
    EXPECT_EQ(Steps(), "");
    flag = true;
    harness.Step();
    EXPECT_EQ(Steps(), "until4");
}

TEST_F(RoutineTest, StopsWithStopDisableAndDestroy) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    harness.Step();
    // One tick comes from StartRoutine and one from the step.
    EXPECT_EQ(Steps(), "tick tick");
    runner->StopRoutine(h);
    harness.Step();
    EXPECT_EQ(Steps(), "");

    runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);  // ends with the owner's disabling
    runner->SetEnabled(true);
    // Enabling again does not revive the routine; the one tick below was written by StartRoutine.
    harness.Step();
    EXPECT_EQ(Steps(), "tick");

    runner->StartRoutine(runner->Forever());
    object->SetActive(false);
    object->SetActive(true);
    harness.Step();
    EXPECT_EQ(Steps(), "tick");

    // Leaves one stopped routine and one still suspended when the object is destroyed.
    runner->StartRoutine(runner->Forever());
    runner->StopAllRoutines();
    runner->StartRoutine(runner->Forever());
    world.Destroy(object);
    harness.Step(2);  // suspended frames are freed with the owner (checked by ASan)
}

TEST_F(RoutineTest, RefusedOnAnInactiveComponent) {
    object->SetActive(false);
    // The refusal shows as a handle that converts to false, and the body has not run at all.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_EQ(Steps(), "");
}

// A routine that disables its own owner from inside a step.
class SelfStopper : public Component {
  public:
    int steps = 0;
    Routine Run() {
        for (;;) {
            ++steps;
            // Deactivating the owner stops this routine while its code is still executing, so its
            // frame has to stay valid until the co_await below suspends it.
            if (steps == 2) GetObject()->SetActive(false);
            co_await NextFrame();
        }
    }
};

TEST_F(RoutineTest, StoppingFromInsideTheRunningRoutineIsSafe) {
    auto* s = world.CreateObject("S")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    harness.Step(3);
    // Step one runs in StartRoutine and step two in frame 1; frames 2 and 3 add nothing.
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, AwaitsABackgroundSceneLoad) {
    SceneManager::RegisterBuilder("RoutineTestScene", [](World& w, Scene&) {
        w.CreateObject("Loaded");
        return true;
    });
    // The runner has to outlive its own scene, or the load would destroy it along with the waiting
    // routine.
    object->DontDestroyOnLoad();
    auto load = world.LoadSceneAsync("RoutineTestScene");
    load->SetAllowSceneActivation(false);
    runner->StartRoutine(runner->Load(load));
    harness.Step(3);
    EXPECT_EQ(Steps(), "");
    load->SetAllowSceneActivation(true);
    harness.Step(2);
    // Activation is allowed after frame 3, and the routine goes on in frame 5, the second of the
    // two steps.
    EXPECT_EQ(Steps(), "loaded5");
    SceneManager::UnregisterBuilder("RoutineTestScene");
}

class Scheduler : public Component {
  public:
    std::vector<std::string> calls;
};

TEST(ScheduleTest, DelayedRepeatingAndCancelledCallsInGameTime) {
    Harness harness;
    auto* s = harness.GetWorld().CreateObject("S")->AddComponent<Scheduler>();
    s->Schedule("once", 0.5f,
                [s] { s->calls.push_back("once" + std::to_string(Time::FrameCount())); });
    s->ScheduleRepeating("tick", 0.25f, 0.25f,
                         [s] { s->calls.push_back("tick" + std::to_string(Time::FrameCount())); });
    // Would be due around frame 6, so the 60 steps below would show it if Cancel had failed.
    s->Schedule("never", 0.1f, [s] { s->calls.push_back("never"); });
    EXPECT_TRUE(s->IsScheduled("never"));
    s->Cancel("never");
    EXPECT_FALSE(s->IsScheduled("never"));
    harness.Step(60);
    // 0.5 seconds is frame 30, and 0.25 seconds is every 15th frame. Both are due at frame 30,
    // where the call scheduled first comes first.
    EXPECT_EQ(s->calls,
              (std::vector<std::string>{"tick15", "once30", "tick30", "tick45", "tick60"}));
    EXPECT_FALSE(s->IsScheduled("once"));
    EXPECT_TRUE(s->IsScheduled("tick"));
}

TEST(ScheduleTest, SurvivesDisablingButNotDestruction) {
    Harness harness;
    Object* o = harness.GetWorld().CreateObject("S");
    auto* s = o->AddComponent<Scheduler>();
    int calls = 0;
    s->ScheduleRepeating("tick", 0, 0.1f, [&] { ++calls; });
    // Unlike a routine, a scheduled call goes on while its object is inactive.
    o->SetActive(false);
    harness.StepSeconds(0.5);
    // Half a second at 0.1 per call gives about five calls; the lower bound leaves room for
    // rounding.
    EXPECT_GE(calls, 4);
    harness.GetWorld().Destroy(o);
    harness.Step();
    // Read after the step that carries out the destruction, so any later call would show as a
    // difference.
    int before = calls;
    harness.StepSeconds(1);
    EXPECT_EQ(calls, before);
}

TEST(ScheduleTest, ZeroIntervalIsRefused) {
    Harness harness;
    auto* s = harness.GetWorld().CreateObject("S")->AddComponent<Scheduler>();
    // With an interval of zero, the call would be due again at once without end.
    s->ScheduleRepeating("bad", 0, 0, [] {});
    EXPECT_FALSE(s->IsScheduled("bad"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class EagerLoader : public Component {
  public:
    bool after = false;
    Routine Run() {
        SceneManager::LoadScene("RoutineTestEager");
        after = true;  // still alive: the load waits for the activation step
        co_return;
    }
};

TEST(RoutineSceneTest, LoadAskedInAFirstStepOutsideAFrameWaitsForActivation) {
    SceneManager::RegisterBuilder("RoutineTestEager", [](World&, Scene&) { return true; });
    Harness harness;
    auto* loader = harness.GetWorld().CreateObject("L")->AddComponent<EagerLoader>();
    loader->StartRoutine(loader->Run());
    EXPECT_TRUE(loader->after);
    // The request has been made, but no scene becomes active until the step below.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    harness.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "RoutineTestEager");
    SceneManager::UnregisterBuilder("RoutineTestEager");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Counts destroyed coroutine locals. The destructor writes through count, so the pointer must be
// set and its target must live longer.
struct Witness {
    int* count = nullptr;
    ~Witness() { ++*count; }
};

class Sleeper : public Component {
  public:
    int* destroyedLocals = nullptr;
    Routine Inner() {
        Witness w{destroyedLocals};
        // Far longer than the three steps the test takes, so both routines are still suspended at
        // teardown.
        co_await WaitForSeconds(100);
    }
    Routine Outer() {
        Witness w{destroyedLocals};
        co_await Inner();
    }
};

TEST(RoutineTeardownTest, SuspendedRoutinesAreFreedWithTheWorld) {
    // Declared outside the harness scope because the locals write to it while the world is torn
    // down.
    int destroyedLocals = 0;
    {
        Harness harness;
        auto* s = harness.GetWorld().CreateObject("S")->AddComponent<Sleeper>();
        // Must be set before StartRoutine, since Outer and Inner both read it during the first
        // step.
        s->destroyedLocals = &destroyedLocals;
        s->StartRoutine(s->Outer());
        harness.Step(3);
        EXPECT_EQ(destroyedLocals, 0);
    }
    EXPECT_EQ(destroyedLocals, 2);  // both frames, nested one included
}

}  // namespace
}  // namespace engine
