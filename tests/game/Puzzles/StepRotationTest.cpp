#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/CircleCollider2D.h"
#include "game/Module/Puzzles/Puzzle22.h"
#include "game/Module/Puzzles/Puzzle22_Sym.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;

constexpr float kNear = 1e-3f;

/// Puzzles seen by a camera of size 5 at the origin on a 1000 px screen: 100 px a unit.
class StepRotationTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::Object* cam = World().CreateObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
    }
    static engine::Vec2 Px(engine::Vec2 p) { return {500 + 100 * p.x, 500 + 100 * p.y}; }
    void Tap(engine::Vec2 world) {
        harness->Tap(Px(world));
        harness->Step();
    }
    /// Steps until no ring is turning (at most two seconds).
    void Settle() {
        for (int i = 0; i < 120; ++i) {
            bool busy = false;
            for (const auto& c : p22->LIST_CIRCLE) busy = busy || c.thisRotateObj.isAllowRotate;
            if (!busy) return;
            harness->Step();
        }
    }

    /// Rings of radius 1.2 at (-1, 0) and (1, 0) with their buttons 3 units below; symbols at
    /// the given points; check points given.
    void Build22(std::vector<std::pair<engine::Vec2, bool>> symbols,
                 std::vector<engine::Vec2> checks) {
        engine::Object* root = World().CreateObject("P22");
        auto hold = World().HoldCreation();
        p22 = root->AddComponent<Puzzle22>();
        p22->strPuzzleId = "P22";
        p22->thisRoomCamera = camera;
        for (float x : {-1.f, 1.f}) {
            engine::Object* ring = World().CreateObject(x < 0 ? "Left" : "Right", root);
            ring->GetTransform()->SetPosition({x, 0, 0});
            engine::Object* rim = World().CreateObject("Rim", ring);
            rim->GetTransform()->SetLocalPosition({1.2f, 0, 0});
            engine::Object* button =
                World().CreateObject(x < 0 ? "LeftButton" : "RightButton", root);
            button->GetTransform()->SetPosition({x * 2, -3, 0});
            button->AddComponent<engine::CircleCollider2D>()->radius = 0.4f;
            Puzzle22::Circle circle;
            circle.thisPuzzle = p22;
            circle.objButtonRotation = button;
            circle.tranCircle = ring->GetTransform();
            circle.tranDisTarget = rim->GetTransform();
            circle.thisRotateObj.fSpeed = 0.3f;
            p22->LIST_CIRCLE.push_back(std::move(circle));
        }
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            engine::Object* o = World().CreateObject("Sym" + std::to_string(i), root);
            o->GetTransform()->SetPosition({symbols[i].first.x, symbols[i].first.y, 0});
            auto* sym = o->AddComponent<Puzzle22_Sym>();
            sym->isTarget = symbols[i].second;
            p22->LIST_SYM.emplace_back(sym);
            syms.push_back(sym);
        }
        for (engine::Vec2 c : checks) {
            engine::Object* o = World().CreateObject("Check", root);
            o->GetTransform()->SetPosition({c.x, c.y, 0});
            p22->LIST_CHECK_POINT.emplace_back(o->GetTransform());
        }
        hold.Release();
        harness->Step();
    }
    engine::Vec2 At(std::size_t i) const { return syms.at(i)->GetTransform()->Position().XY(); }
    engine::Vec2 Left() const { return {-2, -3}; }
    engine::Vec2 Right() const { return {2, -3}; }

    engine::Camera* camera = nullptr;
    Puzzle22* p22 = nullptr;
    std::vector<Puzzle22_Sym*> syms;
};

TEST_F(StepRotationTest, RingsCarryTheSymbolsInsideThemAndTheOverlapGoesWithEither) {
    // Symbol 0 is in the overlap (distance 1 from both centres); 1 only in the left ring;
    // 2 only in the right ring, on the check point (an empty check point would solve it);
    // 3 outside both.
    Build22({{{0, 0}, false}, {{-2, 0}, false}, {{2, 0}, false}, {{0, 3}, false}}, {{2, 0}});
    Tap(Left());
    Settle();
    // +60 degrees about (-1, 0).
    EXPECT_NEAR(At(0).x, -0.5f, kNear);
    EXPECT_NEAR(At(0).y, 0.866f, kNear);
    EXPECT_NEAR(At(1).x, -1.5f, kNear);
    EXPECT_NEAR(At(1).y, -0.866f, kNear);
    EXPECT_NEAR(At(2).x, 2, kNear);
    EXPECT_NEAR(At(3).y, 3, kNear);
    // Carried symbols stay upright.
    EXPECT_NEAR(syms[0]->GetTransform()->EulerAngles().z, 0, kNear);

    // Back in the overlap after five more turns, the right ring takes it along.
    for (int i = 0; i < 5; ++i) {
        Tap(Left());
        Settle();
    }
    EXPECT_NEAR(At(0).x, 0, kNear);
    Tap(Right());
    Settle();
    EXPECT_NEAR(At(0).x, 0.5f, kNear);
    EXPECT_NEAR(At(0).y, -0.866f, kNear);
    EXPECT_NEAR(At(1).x, -2, kNear) << "the left ring's own symbol stays";
}

TEST_F(StepRotationTest, ATapDuringATurnDoesNotTurnAgainAndTheCheckWaitsForTheEnd) {
    // Round the left ring the target sits at 240 degrees and a plain symbol at 300; the check
    // point is at 0 degrees. One step puts the plain symbol there, two the target.
    Build22({{{-1.5f, -0.866f}, true}, {{-0.5f, -0.866f}, false}}, {{0, 0}});
    engine::LogCapture log;
    Tap(Left());
    Tap(Left());  // still turning: ignored
    EXPECT_EQ(log.Count("Checking..."), 0) << "no check during a turn";
    Settle();
    EXPECT_EQ(log.Count("Checking..."), 1);
    EXPECT_FALSE(p22->UNLOCKED());
    EXPECT_NEAR(At(0).x, -0.5f, kNear) << "one step of 60 degrees, not two";
    EXPECT_NEAR(At(0).y, -0.866f, kNear);
    Tap(Left());
    Settle();
    EXPECT_TRUE(p22->UNLOCKED());
}

TEST_F(StepRotationTest, EmptyCheckPointsPassAndResetLeavesTheRingsTurned) {
    // The plain symbol turns from (-2, 0) onto the check point, the target from (0, 0) to
    // (-0.5, 0.866).
    Build22({{{-2, 0}, false}, {{0, 0}, true}}, {{-1.5f, -0.866f}});
    Tap(Left());
    Settle();
    EXPECT_FALSE(p22->UNLOCKED());
    p22->ResetPuzzle();
    EXPECT_NEAR(At(0).x, -2, kNear);
    EXPECT_NEAR(At(1).y, 0, kNear);
    EXPECT_EQ(syms[0]->GetTransform()->Parent(), p22->GetTransform());
    EXPECT_NEAR(p22->LIST_CIRCLE[0].tranCircle->EulerAngles().z, 60, kNear);

    // With nothing on any check point the check passes.
    p22->LIST_CHECK_POINT[0]->SetPosition({4, 4, 0});
    p22->CheckFinish();
    EXPECT_TRUE(p22->UNLOCKED());
}

}  // namespace
