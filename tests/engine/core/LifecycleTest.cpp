/*
 * Checks which component hooks fire, and in what order, as objects are created, activated,
 * reparented, paused and destroyed. Recorder components append to one shared journal, and
 * TakeJournal returns and empties it, so an expectation covers just the hooks run since the
 * previous call. Creation, activation and enabling take effect inside the call, while starts,
 * updates, pause notices and destruction wait for harness.Step(). Where a label or a disabled flag
 * must be in place before OnCreate, the code takes a HoldCreation guard and lets it go out of
 * scope.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Recorder.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Harness.h"

namespace engine {
namespace {

using testing_support::Recorder;
using testing_support::TakeJournal;

// Holds creation so the label is set before OnCreate runs.
Recorder* AddRecorder(Object* o, const std::string& label) {
    // Without the hold, AddComponent on an active object would run OnCreate and OnEnable under the
    // default label R. The guard ends at return, after the label is set; inside a caller's own
    // hold, the hooks wait until that outer one ends too.
    auto hold = o->GetWorld()->HoldCreation();
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    return r;
}

class LifecycleTest : public ::testing::Test {
  protected:
    // The journal outlives a test, and the harness is destroyed after the test body, so its
    // teardown can leave Disable and Destroy entries behind. Clearing here starts the next test
    // from an empty journal.
    void SetUp() override { TakeJournal(); }
    Harness harness;
    // Must stay below harness, because members are initialised in declaration order and this
    // reference comes from it.
    World& world = harness.GetWorld();
};

TEST_F(LifecycleTest, CreateEnableStartUpdateThenDestroyAtEndOfFrame) {
    Object* o = world.CreateObject("A");
    // No hold is active, so both hooks run inside AddComponent.
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(TakeJournal(), "R.Create R.Enable");
    harness.Step();
    EXPECT_EQ(TakeJournal(), "R.Start R.Update");
    harness.Step();
    EXPECT_EQ(TakeJournal(), "R.Update");
    Ref<Recorder> ref(r);
    world.Destroy(o);
    EXPECT_TRUE(ref);  // destruction waits for the end of the frame
    EXPECT_EQ(TakeJournal(), "");
    // The condemned object still gets this frame's update before it is disabled and destroyed.
    harness.Step();
    EXPECT_EQ(TakeJournal(), "R.Update R.Disable R.Destroy");
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, HeldCreationRunsDepthFirstCreateThenEnablePerComponent) {
    {
        auto hold = world.HoldCreation();
        Object* root = world.CreateObject("Root");
        Object* a = world.CreateObject("A", root);
        Object* b = world.CreateObject("B", root);
        Object* a1 = world.CreateObject("A1", a);
        // Recorders are added in a different order from the tree (b before a1, a1 before a), so
        // the expected journal shows tree order and not the order of adding.
        AddRecorder(root, "root1");
        AddRecorder(root, "root2");
        AddRecorder(b, "b");
        AddRecorder(a1, "a1");
        AddRecorder(a, "a");
        EXPECT_EQ(TakeJournal(), "");
    }
    EXPECT_EQ(TakeJournal(),
              "root1.Create root1.Enable root2.Create root2.Enable a.Create a.Enable a1.Create "
              "a1.Enable b.Create b.Enable");
    // The start phase finishes for all five components before the first update runs.
    harness.Step();
    EXPECT_EQ(TakeJournal(),
              "root1.Start root2.Start a.Start a1.Start b.Start root1.Update root2.Update a.Update "
              "a1.Update b.Update");
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedAtFirstActivation) {
    Object* parent = world.CreateObject("P");
    parent->SetActive(false);
    // C is active itself but its parent is not, so ending the hold in AddRecorder creates nothing.
    Object* child = world.CreateObject("C", parent);
    AddRecorder(child, "c");
    harness.Step();
    EXPECT_EQ(TakeJournal(), "");
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), "c.Create c.Enable");
    parent->SetActive(false);
    EXPECT_EQ(TakeJournal(), "c.Disable");
    // The component was enabled and disabled with no frame between, so its start is still owed and
    // comes after the next enable.
    harness.Step();
    EXPECT_EQ(TakeJournal(), "");  // never started while inactive
    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), "c.Enable");
    harness.Step();
    EXPECT_EQ(TakeJournal(), "c.Start c.Update");
}

TEST_F(LifecycleTest, DisablingAComponentAndReenabling) {
    Object* o = world.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    harness.Step();
    TakeJournal();
    r->SetEnabled(false);
    EXPECT_EQ(TakeJournal(), "R.Disable");
    EXPECT_FALSE(r->IsActiveAndEnabled());
    harness.Step();
    EXPECT_EQ(TakeJournal(), "");
    r->SetEnabled(true);
    harness.Step();
    EXPECT_EQ(TakeJournal(), "R.Enable R.Update");  // OnStart runs only once
}

// The state a component reports follows its hooks, including a disable before its start phase
// (it starts when enabled again) and one after it (it does not start twice).
TEST_F(LifecycleTest, StateFollowsTheHooksThroughEveryAllowedStep) {
    using S = ComponentState;
    Object* o = world.CreateObject("A");
    // Adding the component to an inactive object keeps it in Waiting, the state before OnCreate.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(r->State(), S::Waiting);
    o->SetActive(true);
    EXPECT_EQ(r->State(), S::Enabled);
    // Not started yet, so disabling goes back to Created; after a start, as further down, it goes
    // to Stopped instead.
    r->SetEnabled(false);
    EXPECT_EQ(r->State(), S::Created);
    harness.Step();
    EXPECT_EQ(r->State(), S::Created) << "disabled: nothing to start";
    r->SetEnabled(true);
    harness.Step();
    EXPECT_EQ(r->State(), S::Running);
    o->SetActive(false);
    EXPECT_EQ(r->State(), S::Stopped);
    // Returns to Running within the call, with no step, because OnStart has already run.
    o->SetActive(true);
    EXPECT_EQ(r->State(), S::Running);
    EXPECT_EQ(TakeJournal(),
              "R.Create R.Enable R.Disable R.Enable R.Start R.Update R.Disable R.Enable");
    Ref<Recorder> ref(r);
    world.Destroy(r);
    harness.Step();
    EXPECT_FALSE(ref);

    // CanMove is static, so transitions can be asked about directly, including refused ones that
    // the component above did not attempt.
    EXPECT_FALSE(Component::CanMove(S::Waiting, S::Running));
    EXPECT_FALSE(Component::CanMove(S::Stopped, S::Enabled)) << "a started component starts once";
    EXPECT_FALSE(Component::CanMove(S::Destroyed, S::Created));
    EXPECT_TRUE(Component::CanMove(S::Waiting, S::Destroyed));
}

TEST_F(LifecycleTest, ComponentAddedToDisabledStateIsCreatedButNotEnabled) {
    Object* o = world.CreateObject("A");
    {
        auto hold = world.HoldCreation();
        auto* r = AddRecorder(o, "r");
        // Runs while creation is still held, so the component is already disabled when its turn
        // comes: it gets OnCreate because the object is active, but no OnEnable.
        r->SetEnabled(false);
    }
    EXPECT_EQ(TakeJournal(), "r.Create");
}

TEST_F(LifecycleTest, DestroyRunsChildrenBeforeParents) {
    Object* root = world.CreateObject("Root");
    Object* child = world.CreateObject("Child", root);
    Object* grandchild = world.CreateObject("Grand", child);
    AddRecorder(root, "root");
    AddRecorder(child, "child");
    AddRecorder(grandchild, "grand");
    harness.Step();
    TakeJournal();
    world.Destroy(root);
    // Destroy marks the whole subtree at once, while the hooks and the removal wait for the end of
    // the frame.
    EXPECT_TRUE(child->IsDestroying());
    harness.Step();
    // Updates go parent first and destruction deepest first; an object finishes both Disable and
    // Destroy before its parent begins.
    EXPECT_EQ(TakeJournal(),
              "root.Update child.Update grand.Update grand.Disable grand.Destroy child.Disable "
              "child.Destroy root.Disable root.Destroy");
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Object* o = world.CreateObject("A");
    auto* r = AddRecorder(o, "r");
    world.Destroy(r);
    world.Destroy(o->GetTransform());  // refused: the transform goes with its object
    harness.Step();
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(o->GetTransform(), nullptr);
    // A single step covers the start, the update and the deferred destruction.
    EXPECT_EQ(TakeJournal(), "r.Create r.Enable r.Start r.Update r.Disable r.Destroy");
}

// A component that changes the tree from inside its hooks.
class Meddler : public Component {
  public:
    // Adds a child to the object being created, then deactivates that object before this
    // component's turn to be enabled.
    void OnCreate() override {
        GetWorld()->CreateObject("Spawned", GetObject());
        GetObject()->SetActive(false);
    }
    void OnDestroy() override { GetWorld()->CreateObject("Late", GetObject()); }
};

TEST_F(LifecycleTest, HooksThatChangeTheTreeAreHandledSafely) {
    Object* root = world.CreateObject("Root");
    Object* a = world.CreateObject("A", root);
    AddRecorder(world.CreateObject("B", root), "b");
    // OnCreate runs inside this call, so its effects can be checked without a step.
    a->AddComponent<Meddler>();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_NE(a->Find("Spawned"), nullptr);
    world.Destroy(root);
    harness.Step();
    // "Late" could not be parented under a dying object and became a root.
    EXPECT_NE(world.FindObject("Late"), nullptr);
    // Root, A, B and Spawned are gone, which leaves Late as the one object.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    Object* off = world.CreateObject("Off");
    off->SetActive(false);
    Object* o = world.CreateObject("O");
    AddRecorder(o, "o");
    TakeJournal();
    // The hierarchy turns inactive for o inside SetParent, so OnDisable runs before it returns.
    EXPECT_TRUE(o->SetParent(off));
    EXPECT_EQ(TakeJournal(), "o.Disable");
    EXPECT_FALSE(off->SetParent(o));  // a cycle is refused
    EXPECT_FALSE(o->SetParent(o));
}

TEST_F(LifecycleTest, AppPauseReachesEnabledComponentsInTheInputStep) {
    Object* o = world.CreateObject("A");
    AddRecorder(o, "r");
    harness.Step();
    TakeJournal();
    world.SetAppPaused(true);
    EXPECT_EQ(TakeJournal(), "");
    // SetAppPaused runs no hook itself; this step delivers the pause, ahead of the update.
    harness.Step();
    EXPECT_EQ(TakeJournal(), "r.Pause r.Update");
    EXPECT_TRUE(world.IsAppPaused());
}

// Uses a local Harness instead of the fixture's, because the world has to end while the test can
// still look at the refs and the journal.
TEST(WorldTest, TeardownDestroysEverythingAndRefsReadAbsent) {
    TakeJournal();
    Ref<Object> object;
    Ref<Recorder> recorder;
    {
        Harness local;
        Object* o = local.GetWorld().CreateObject("A");
        object = o;
        recorder = AddRecorder(o, "r");
        local.Step();
        TakeJournal();
        EXPECT_TRUE(object);
        EXPECT_EQ(World::Current(), &local.GetWorld());
    }
    EXPECT_EQ(World::Current(), nullptr);
    // Tearing the world down runs these hooks without a step.
    EXPECT_EQ(TakeJournal(), "r.Disable r.Destroy");
    EXPECT_FALSE(object);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(recorder.Get(), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using testing_support::Journal;
using testing_support::Recorder;
using testing_support::TakeJournal;

// Adds a recorder from the start phase or from an update.
class Spawner : public Component {
  public:
    // Chooses the hook that spawns: true for OnStart, false for OnUpdate.
    bool inStart = true;
    // Keeps the update path from spawning again in every frame.
    bool done = false;
    void OnStart() override {
        if (inStart) Spawn("s");
    }
    void OnUpdate() override {
        Journal().push_back("spawner.Update");
        if (!inStart && !done) Spawn("u");
    }
    void Spawn(const char* label) {
        done = true;
        // The hold ends when Spawn returns, so the new recorder's Create and Enable run inside the
        // calling hook, under the right label.
        auto hold = GetWorld()->HoldCreation();
        GetObject()->AddComponent<Recorder>()->label = label;
    }
};

TEST(StartPhaseTest, ComponentsMadeInTheStartPhaseStartInTheSamePhase) {
    Harness harness;
    TakeJournal();
    harness.GetWorld().CreateObject("A")->AddComponent<Spawner>();
    // The recorder s is enabled while the start phase is still running, so it starts in that phase
    // and also updates in this frame.
    harness.Step();
    EXPECT_EQ(TakeJournal(), "s.Create s.Enable s.Start spawner.Update s.Update");
}

TEST(StartPhaseTest, ComponentsMadeInAnUpdateStartInTheNextFrameBeforeUpdating) {
    Harness harness;
    TakeJournal();
    // Setting the flag after AddComponent is early enough, since OnStart waits for the first step.
    harness.GetWorld().CreateObject("A")->AddComponent<Spawner>()->inStart = false;
    harness.Step();
    // The recorder u appears after this frame's start phase, so it neither starts nor updates
    // until the next step.
    EXPECT_EQ(TakeJournal(), "spawner.Update u.Create u.Enable");
    harness.Step();
    EXPECT_EQ(TakeJournal(), "u.Start spawner.Update u.Update");
}

}  // namespace
}  // namespace engine
