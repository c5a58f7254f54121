/*
 * Follows a finger from the harness to the hooks of the object under it and checks which hooks
 * arrive and in what order. Recorders write "label.hook" into one shared journal, and Take returns
 * it as a line and empties it, so each check sees just what happened since the previous one. The
 * fixture's camera gives round numbers for turning world positions into pixels. Hits depend on the
 * active cameras, their depth and the colliders they see.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order of hooks across different objects shows too. It outlives
// each test and has to be cleared at the start of one.
std::vector<std::string> journal;

class PointerRecorder : public Component {
  public:
    std::string label = "P";
    Vec2 lastWorld;
    void OnPress(const PointerEvent& e) override { Note("Press", e); }
    void OnDrag(const PointerEvent& e) override { Note("Drag", e); }
    void OnRelease(const PointerEvent& e) override { Note("Release", e); }
    void OnTap(const PointerEvent& e) override { Note("Tap", e); }

  private:
    void Note(const char* hook, const PointerEvent& e) {
        // Keeps the position of the latest hook only; after a tap or drag this is where the finger
        // was let go.
        lastWorld = e.worldPosition;
        journal.push_back(label + "." + hook);
    }
};

std::string Take() {
    std::string out;
    for (const auto& s : journal) out += (out.empty() ? "" : " ") + s;
    journal.clear();
    return out;
}

// 1000 x 1000 px showing 10 x 10 units: 100 px per unit, the screen centre at the camera.
class PointerHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        App::SetScreenSize(1000, 1000);
        camera = MakeCamera("Cam", {0, 0, 0}, 0);
    }
    void TearDown() override { App::Reset(); }

    Camera* MakeCamera(const char* name, Vec3 pos, float depth) {
        Object* o = harness.GetWorld().CreateObject(name);
        o->GetTransform()->SetPosition(pos);
        auto* cam = o->AddComponent<Camera>();
        // This is half the height of the view: 5 units up and 5 down fill the 1000 pixels.
        cam->orthographicSize = 5;
        cam->depth = depth;
        return cam;
    }

    PointerRecorder* MakeTarget(const char* label, Vec3 pos) {
        Object* o = harness.GetWorld().CreateObject(label);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<BoxCollider2D>();
        auto* r = o->AddComponent<PointerRecorder>();
        r->label = label;
        return r;
    }

    // Holds for a camera at the origin: Px(3, 0) is (800, 500). For a camera elsewhere the same
    // pixel is that far from its own centre.
    static Vec2 Px(float x, float y) { return {500 + 100 * x, 500 + 100 * y}; }

    Harness harness;
    Camera* camera = nullptr;
};

TEST_F(PointerHooksTest, TapDragAndReleaseElsewhere) {
    PointerRecorder* a = MakeTarget("A", {0, 0, 0});
    MakeTarget("B", {3, 0, 0});

    harness.Tap(Px(0.2f, 0.1f));
    EXPECT_EQ(Take(), "A.Press A.Release A.Tap");
    EXPECT_NEAR(a->lastWorld.x, 0.2f, 1e-4);

    // Dragging within the collider still taps; moving sends drags.
    harness.Drag(Px(0, 0), Px(0.3f, 0), 3);
    // Three frames of movement give three drags, and 0.3 is still inside the collider, so the
    // release counts as a tap.
    EXPECT_EQ(Take(), "A.Press A.Drag A.Drag A.Drag A.Release A.Tap");

    // Let go over another collider: only the pressed one hears the release, and no tap.
    harness.Drag(Px(0, 0), Px(3, 0), 2);
    EXPECT_EQ(Take(), "A.Press A.Drag A.Drag A.Release");
    // The world position follows the finger to x = 3, even though the hook goes to the object at
    // 0.
    EXPECT_NEAR(a->lastWorld.x, 3, 1e-4);

    // A press on nothing released over a collider sends nothing.
    harness.Drag(Px(-3, -3), Px(0, 0), 1);
    EXPECT_EQ(Take(), "");

    // Holding still sends no drag.
    harness.Press(Px(0, 0));
    harness.Step(3);
    harness.Release(Px(0, 0));
    harness.Step();
    EXPECT_EQ(Take(), "A.Press A.Release A.Tap");
}

TEST_F(PointerHooksTest, ReleaseWhenTheColliderWasDisabledOrDestroyedMeanwhile) {
    PointerRecorder* a = MakeTarget("A", {0, 0, 0});
    harness.Press(Px(0, 0));
    harness.Step();
    // The pressed object is remembered, so it still hears the release. The tap is lost because the
    // finger no longer comes up over an enabled collider.
    a->GetObject()->GetComponent<BoxCollider2D>()->SetEnabled(false);
    harness.Release(Px(0, 0));
    harness.Step();
    EXPECT_EQ(Take(), "A.Press A.Release");

    a->GetObject()->GetComponent<BoxCollider2D>()->SetEnabled(true);
    harness.Press(Px(0, 0));
    harness.Step();
    harness.GetWorld().Destroy(a->GetObject());
    // This frame lets the destruction finish before the finger lifts; the release must then reach
    // no one.
    harness.Step();
    harness.Release(Px(0, 0));
    harness.Step();
    EXPECT_EQ(Take(), "A.Press");
}

TEST_F(PointerHooksTest, HigherDepthCameraWinsAndFallsThroughWhenItSeesNothing) {
    // A close-up camera far away in the world, drawn over the room camera.
    MakeCamera("CloseUp", {100, 0, 0}, 5);
    MakeTarget("Room", {0, 0, 0});
    PointerRecorder* near = MakeTarget("Near", {100, 0, 0});
    harness.Tap(Px(0, 0));
    EXPECT_EQ(Take(), "Near.Press Near.Release Near.Tap");
    // The same pixel means x = 0 to the room camera, so 100 shows that the position came from the
    // camera that made the hit.
    EXPECT_NEAR(near->lastWorld.x, 100, 1e-4);
    // The close-up camera itself stays active; only its target is gone, which lets the press fall
    // through to the room camera.
    near->GetObject()->SetActive(false);
    harness.Tap(Px(0, 0));
    EXPECT_EQ(Take(), "Room.Press Room.Release Room.Tap");
    // With no active camera nothing is hit.
    for (Camera* c : Camera::AllActive()) c->GetObject()->SetActive(false);
    harness.Tap(Px(0, 0));
    EXPECT_EQ(Take(), "");
}

TEST_F(PointerHooksTest, OnlyEnabledComponentsHearHooks) {
    PointerRecorder* a = MakeTarget("A", {0, 0, 0});
    auto* second = a->GetObject()->AddComponent<PointerRecorder>();
    second->label = "A2";
    // Both recorders sit on one object with one collider, so the hit is the same and only the
    // enabled state separates them.
    second->SetEnabled(false);
    harness.Tap(Px(0, 0));
    EXPECT_EQ(Take(), "A.Press A.Release A.Tap");
}

TEST(PointerDispatcherWorlds, EachWorldGetsItsOwnDispatch) {
    // The second round builds a new world after the first has been destroyed. A dispatcher still
    // tied to the first world would leave the second journal empty.
    for (int round = 0; round < 2; ++round) {
        journal.clear();
        App::SetScreenSize(1000, 1000);
        Harness harness;
        Object* camObj = harness.GetWorld().CreateObject("Cam");
        camObj->AddComponent<Camera>()->orthographicSize = 5;
        Object* o = harness.GetWorld().CreateObject("T");
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<PointerRecorder>()->label = "T";
        harness.Tap({500, 500});
        EXPECT_EQ(Take(), "T.Press T.Release T.Tap") << "round " << round;
        App::Reset();
    }
}

}  // namespace
