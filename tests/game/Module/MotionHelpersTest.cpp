/*
 * Checks the helpers that move and turn objects, by themselves or following the pointer. MovingObj
 * and the two rotation helpers are plain objects that a test feeds by hand, while the draggable is
 * a component driven by the harness through real pointer drags. The camera and screen are chosen
 * so that a drag in pixels converts easily into world units. Where a helper reads time or the
 * pointer, the harness has to be stepped before the helper is called.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "game/Module/MovingObj.h"
#include "game/Module/MovingObjWithDrag.h"
#include "game/Module/RotateObj.h"
#include "game/Module/RotateObjWithDrag.h"
#include "game/Module/TheEventManager.h"

namespace {

// 1000 x 1000 px, camera of size 5 at the origin: 100 px a unit.
class MotionHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::App::SetScreenSize(1000, 1000);
        camObject = harness.GetWorld().CreateObject("Camera");
        camera = camObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
    }
    // Screen size and event subscriptions are global and would otherwise leak into the next test.
    void TearDown() override {
        engine::App::Reset();
        TheEventManager::ClearAllForTests();
    }
    // World (0, 0) is the middle of the screen, so world (4, 3) becomes pixel (900, 800).
    static engine::Vec2 Px(float x, float y) { return {500 + 100 * x, 500 + 100 * y}; }
    engine::Transform* MakeTransform(const char* name, engine::Vec3 pos = {}) {
        engine::Object* o = harness.GetWorld().CreateObject(name);
        o->GetTransform()->SetPosition(pos);
        return o->GetTransform();
    }
    // The object starts at z 3 so that tests can see whether a drag keeps or resets its depth. The
    // limits allow x from -1 to 2 and y from -1 to 1.
    MovingObjWithDrag* MakeDraggable(MovingObjWithDrag::DIRECTION dir) {
        engine::Object* o = harness.GetWorld().CreateObject("Drawer");
        o->GetTransform()->SetPosition({0, 0, 3});
        // The creation step waits until the direction, camera and limits are set.
        auto hold = harness.GetWorld().HoldCreation();
        o->AddComponent<engine::BoxCollider2D>();
        auto* drag = o->AddComponent<MovingObjWithDrag>();
        drag->eDirction = dir;
        drag->thisTran = o->GetTransform();
        drag->thisCamera = camera;
        drag->tranLimit_min = MakeTransform("Min", {-1, -1, 0});
        drag->tranLimit_max = MakeTransform("Max", {2, 1, 0});
        return drag;
    }

    engine::Harness harness;
    engine::Object* camObject = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(MotionHelpersTest, MoveToArrivesAtConstantSpeedAndFiresOnce) {
    engine::Transform* t = MakeTransform("Block", {0, 0, 4});
    MovingObj move;
    move.Init(t);
    move.fSpeed = 6;
    int arrived = 0;
    move.OnMovingFinished.Subscribe(engine::HandlerKey{&move, "t"}, [&] { ++arrived; });
    move.MoveTo({3, 0});
    int frames = 0;
    // The cap of 100 frames ends the loop if the block never arrives, and the frame check below
    // then fails.
    while (move.isMoving && frames < 100) {
        harness.Step();
        move.Update();
        ++frames;
    }
    // 3 units at 6 units a second: half a second of 1/60 s frames.
    EXPECT_NEAR(frames, 30, 1);
    // Within 1e-5 counts as arrived; z goes to 0.
    EXPECT_NEAR(t->Position().x, 3, 1e-5);
    EXPECT_EQ(t->Position().z, 0);
    harness.Step();
    // One update after arrival, to catch an event that would be raised again while the block rests
    // at its target.
    move.Update();
    EXPECT_EQ(arrived, 1);
}

TEST_F(MotionHelpersTest, DragsStayWithinTheLimitsOnTheirAxis) {
    MovingObjWithDrag* drag = MakeDraggable(MovingObjWithDrag::DIRECTION::horizotal);
    harness.Step();
    harness.Drag(Px(0, 0), Px(4, 3), 4);
    // The pointer went to (4, 3). On the horizontal axis x stops at the limit 2, y is ignored and
    // z is kept.
    EXPECT_EQ(drag->vPOS(), engine::Vec3(2, 0, 3));
    // Starts at x 2, where the object now is, since a drag has to begin on it. The pointer goes to
    // -4 and x stops at -1.
    harness.Drag(Px(2, 0), Px(-4, 0), 4);
    EXPECT_EQ(drag->vPOS(), engine::Vec3(-1, 0, 3));

    drag->eDirction = MovingObjWithDrag::DIRECTION::vertical;
    // Now the pointer's x runs far past the object but only y may follow: from 0 to 0.5, which
    // lies within the limits.
    harness.Drag(Px(-1, 0), Px(-3, 0.5f), 2);
    EXPECT_NEAR(drag->vPOS().y, 0.5f, 1e-4);
    EXPECT_EQ(drag->vPOS().x, -1);

    // Free: no limits and z goes to 0.
    drag->eDirction = MovingObjWithDrag::DIRECTION::free;
    harness.Drag(Px(-1, 0.5f), Px(4, -4), 2);
    EXPECT_NEAR(drag->vPOS().x, 4, 1e-4);
    EXPECT_NEAR(drag->vPOS().y, -4, 1e-4);
    EXPECT_EQ(drag->vPOS().z, 0);

    drag->IS_ALLOW(false);
    // The drag starts on the object as before, so only the withdrawn permission can keep it at x
    // 4.
    harness.Drag(Px(4, -4), Px(0, 0), 2);
    EXPECT_NEAR(drag->vPOS().x, 4, 1e-4);
}

TEST_F(MotionHelpersTest, ZoomFirstThenDragWithTheGrabOffset) {
    // The close-up camera starts off; the scene camera sees the same place.
    engine::Object* zoomObject = harness.GetWorld().CreateObject("ZoomCamera");
    auto* zoom = zoomObject->AddComponent<engine::Camera>();
    zoom->orthographicSize = 5;
    zoom->depth = 1;
    zoomObject->SetActive(false);
    MovingObjWithDrag* drag = MakeDraggable(MovingObjWithDrag::DIRECTION::horizotal);
    drag->isNeedZoom = true;
    drag->thisCamera = zoom;
    harness.Step();

    harness.Drag(Px(0.2f, 0), Px(1.2f, 0), 2);
    // The whole first drag is spent on switching the close-up on. The object stays put even though
    // the pointer moved by a full unit.
    EXPECT_EQ(drag->vPOS().x, 0);
    EXPECT_TRUE(zoomObject->ActiveSelf());

    // Grabbed 0.2 right of its centre, it keeps that offset.
    harness.Drag(Px(0.2f, 0), Px(1.2f, 0), 2);
    EXPECT_NEAR(drag->vPOS().x, 1, 1e-4);
    // The pointer ends at 1.2 and the stored offset is 0.2, which puts the centre at 1. Without
    // the offset the object would jump under the pointer.
    EXPECT_NEAR(drag->vOffset.x, 0.2f, 1e-4);
}

TEST_F(MotionHelpersTest, StepRotationEasesInSnapsAndIgnoresASecondRequest) {
    engine::Transform* t = MakeTransform("Ring");
    RotateObj rot(90);
    rot.fSpeed = 0.3f;
    int finished = 0;
    rot.OnFinished.Subscribe(engine::HandlerKey{&rot, "t"}, [&](RotateObj* sender) {
        EXPECT_EQ(sender, &rot);
        ++finished;
    });
    rot.Rotate(t, true);
    // Brings the turn under way before the second request is made.
    rot.Update();
    rot.Rotate(t, true);  // ignored: a turn is in progress
    for (int i = 0; i < 200 && rot.isAllowRotate; ++i) rot.Update();
    EXPECT_EQ(finished, 1);
    // One step of 90 and not 180, so the second request was dropped and not queued.
    EXPECT_EQ(RotateObj::GetAngleZ360(t), 90);
    EXPECT_LT(engine::Quat::Angle(t->Rotation(), engine::Quat::Euler(0, 0, 90)), 1e-3f);

    rot.Rotate(t, false);
    // Asked for again before any update has run, and still ignored: the ring goes from 90 back to
    // 0 and not on to 270.
    rot.Rotate(t, false);
    for (int i = 0; i < 200 && rot.isAllowRotate; ++i) rot.Update();
    EXPECT_EQ(RotateObj::GetAngleZ360(t), 0);
    EXPECT_EQ(finished, 2);

    for (int i = 0; i < 20; ++i) {
        rot.SetRandomZAngle(t);
        // A random start has to be a multiple of the step given to the constructor, or later turns
        // could never bring the ring upright.
        EXPECT_EQ(RotateObj::GetAngleZ360(t) % 90, 0);
    }
}

TEST_F(MotionHelpersTest, AngleRoundingAndUprightTest) {
    engine::Transform* t = MakeTransform("Dial");
    struct Case {
        float set;
        int expected;
    };
    // Angles are rounded to whole degrees and brought into 0 to 359. 359.6 rounds to 360 and wraps
    // to 0, and -90 becomes 270. Halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives
    // 14.
    for (Case c : {Case{359.6f, 0}, Case{-0.4f, 0}, Case{12.5f, 12}, Case{13.5f, 14},
                   Case{-90, 270}, Case{180.2f, 180}, Case{719.7f, 0}}) {
        t->SetEulerAngles({0, 0, c.set});
        EXPECT_EQ(RotateObj::GetAngleZ360(t), c.expected) << c.set;
        EXPECT_EQ(RotateObjWithDrag::GetAngleZ360(t), c.expected) << c.set;
    }
    RotateObjWithDrag drag;
    // The tolerance works across the wrap and excludes its own bound: 355 is 5 away from upright
    // and passes, while 10 and 350 are exactly 10 away and fail.
    for (auto [angle, correct] :
         {std::pair{355.f, true}, {5.f, true}, {10.f, false}, {350.f, false}, {0.f, true}}) {
        drag.SetAngleZ(t, angle);
        EXPECT_EQ(drag.IsCorrectAngle(t, 10), correct) << angle;
    }
    for (int i = 0; i < 20; ++i) {
        drag.SetRandomAngleZ(t);
        // A random start must not already look solved, so it keeps at least 10 degrees from zero
        // on the low side.
        EXPECT_GE(RotateObjWithDrag::GetAngleZ360(t), 10);
    }
}

TEST_F(MotionHelpersTest, DragRotationKeepsTheGrabAngle) {
    engine::Transform* t = MakeTransform("Wheel", {1, 1, 0});
    t->SetEulerAngles({0, 0, 30});
    RotateObjWithDrag drag;
    // Grab to the right of the centre, then move the pointer straight above it.
    engine::Input::InjectPointerDown(Px(3, 1));
    // Injected pointer input is taken over by a step, so Init can read the grab point only after
    // this.
    harness.Step();
    drag.Init(t, camera);
    // The grab point lies at angle 0 from the centre and the wheel stands at 30, so the offset to
    // keep is 30 - 0 = 30.
    EXPECT_NEAR(drag.angleOffset, 30, 1e-3);
    engine::Input::InjectPointerMove(Px(1, 4));
    harness.Step();
    drag.RotateObj(t);
    // The pointer at (1, 4) is straight above the centre (1, 1), which is 90 degrees. Adding the
    // kept offset of 30 gives 120.
    EXPECT_EQ(RotateObjWithDrag::GetAngleZ360(t), 120);
    EXPECT_EQ(drag.thisTran(), t);
}

}  // namespace
