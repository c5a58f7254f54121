/*
 * Turns puzzle parts by angle or by finger and checks when they count as solved. The first test
 * sets disc angles directly and calls the check itself; the second drags a clock hand with press,
 * move and release. Components are created under a creation hold, so their cameras and parts are
 * in place before they start.
 */
#include <gtest/gtest.h>

#include "engine/input/BoxCollider2D.h"
#include "engine/input/CircleCollider2D.h"
#include "game/Module/Puzzles/Puzzle36.h"
#include "game/Module/Puzzles/Puzzle44.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;

/// A camera of size 5 at the origin on a 1000 px screen: 100 px a unit.
class DragRotationTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::Object* cam = World().CreateObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
    }
    // Converts world units to screen pixels for that camera: Px(0, 1) gives (500, 600).
    static engine::Vec2 Px(float x, float y) { return {500 + 100 * x, 500 + 100 * y}; }
    engine::Transform* Point(const char* name, engine::Vec3 at, engine::Object* parent = nullptr) {
        engine::Object* o = World().CreateObject(name, parent);
        o->GetTransform()->SetPosition(at);
        return o->GetTransform();
    }
    engine::Camera* camera = nullptr;
};

TEST_F(DragRotationTest, DiscsMustAgreeWithoutWrapAndStartAtRandomAngles) {
    auto hold = World().HoldCreation();
    auto* p36 = World().CreateObject("P36")->AddComponent<Puzzle36>();
    p36->thisRoomCamera = camera;
    engine::Object* done = World().CreateObject("Done");
    p36->ojbFinished = done;
    std::vector<engine::Transform*> discs;
    for (int i = 0; i < 3; ++i) {
        // Discs stand at x -3, 0 and 3, and their order in the list matters, because the first one
        // sets the angle the others end on.
        discs.push_back(Point("Disc", {3.f * i - 3, 0, 0}));
        p36->ListCircleTran.emplace_back(discs.back());
    }
    hold.Release();
    harness->Step();
    EXPECT_FALSE(done->ActiveSelf());
    // A random start must leave each disc at least 10 degrees round, so none begins pointing
    // straight up.
    for (auto* d : discs) EXPECT_GE(RotateObjWithDrag::GetAngleZ360(d), 10);

    struct Case {
        float a0, a1, a2;
        bool solved;
    };
    // Differences are taken round the dial: discs that all point up are in place.
    for (const Case& c : {Case{359, 3, 15, false}, Case{100, 111, 115, false},
                          Case{350, 5, 15, false}, Case{355, 358, 0, true}}) {
        discs[0]->SetEulerAngles({0, 0, c.a0});
        discs[1]->SetEulerAngles({0, 0, c.a1});
        discs[2]->SetEulerAngles({0, 0, c.a2});
        p36->CheckFinish();
        EXPECT_EQ(p36->UNLOCKED(), c.solved) << c.a0 << " " << c.a1 << " " << c.a2;
    }
    EXPECT_TRUE(done->ActiveSelf());
    // Solving lines the discs up with the first: 358 and 0 both become 355.
    EXPECT_EQ(RotateObjWithDrag::GetAngleZ360(discs[1]), 355);
    EXPECT_EQ(RotateObjWithDrag::GetAngleZ360(discs[2]), 355);
}

TEST_F(DragRotationTest, ClockHandsAreJudgedOnReleaseWhereverTheFingerIs) {
    engine::Object* hour = World().CreateObject("Hour");
    // The hand's collider reaches from its pivot up to y 2, so the press at (0, 1) lands in its
    // middle.
    auto* box = hour->AddComponent<engine::BoxCollider2D>();
    box->size = {0.4f, 2};
    box->offset = {0, 1};
    engine::Transform* tip = Point("Tip", {0, 2, 0}, hour);
    engine::Transform* target = Point("Target", {2, 0, 0});
    // The minute hand's tip already lies on its target, which leaves the result to the hour hand
    // alone.
    engine::Transform* minuteTip = Point("MinuteTip", {0, 3, 0});
    engine::Transform* minuteTarget = Point("MinuteTarget", {0, 3, 0});
    auto hold = World().HoldCreation();
    auto* p44 = World().CreateObject("P44")->AddComponent<Puzzle44>();
    p44->thisRoomCamera = camera;
    p44->thisHour = {tip, target};
    p44->thisMin = {minuteTip, minuteTarget};
    hold.Release();
    harness->Step();

    // Grabbed half-way up the hand, it follows the finger round to three o'clock.
    harness->Press(Px(0, 1));
    harness->Step();
    harness->Move(Px(1, 1));
    harness->Step();
    // The finger is now due right of the pivot, a quarter turn from the start, which swings the
    // tip from (0, 2) to (2, 0). Its distance of 1.5 doesn't matter, only its direction.
    harness->Move(Px(1.5f, 0));
    harness->Step();
    EXPECT_NEAR(tip->Position().x, 2, 1e-3);
    EXPECT_FALSE(p44->UNLOCKED()) << "not while the finger is down";
    // Lifted far from the hand: the turn ends and the clock is judged.
    harness->Release(Px(-4, -4));
    harness->Step();
    EXPECT_TRUE(p44->UNLOCKED());
    EXPECT_NEAR(tip->Position().x, 2, 1e-3) << "the release does not move the hand";
}

}  // namespace
