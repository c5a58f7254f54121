#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/input/CircleCollider2D.h"
#include "game/Module/Puzzles/Puzzle22.h"
#include "game/Module/Puzzles/Puzzle22_Sym.h"
#include "game/Module/Puzzles/Puzzle35.h"
#include "game/Module/Puzzles/Puzzle42.h"
#include "game/Module/Puzzles/Puzzle42_Card.h"
#include "game/Module/Puzzles/Puzzle57.h"
#include "game/Module/Puzzles/Puzzle57_Gem.h"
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

TEST_F(StepRotationTest, ATapOnTheOtherRingMidTurnStrandsNothing) {
    // Symbol 0 in the overlap rides the left ring's turn; a tap on the right ring meanwhile
    // must not take it off half-way.
    Build22({{{0, 0}, false}, {{2, 0}, false}}, {{2, 0}});
    Tap(Left());
    Tap(Right());
    Settle();
    EXPECT_NEAR(At(0).x, -0.5f, kNear);
    EXPECT_NEAR(At(0).y, 0.866f, kNear);
    EXPECT_NEAR(At(1).x, 2, kNear) << "the right ring did not turn";
}

// A skip bought while a ring turns: the ring (and what it carries) comes to rest, not frozen
// part-way round for the rest of the scene.
TEST_F(StepRotationTest, ASkipDuringATurnLetsTheRingComeToRest) {
    Build22({{{-2, 0}, false}}, {{3, 3}});
    Tap(Left());
    harness->Step(3);
    ASSERT_TRUE(p22->LIST_CIRCLE[0].thisRotateObj.isAllowRotate);
    p22->Skip();
    Settle();
    harness->StepSeconds(1.0);  // the solved puzzle's settle is over
    EXPECT_FALSE(p22->LIST_CIRCLE[0].thisRotateObj.isAllowRotate);
    EXPECT_NEAR(p22->LIST_CIRCLE[0].tranCircle->EulerAngles().z, 60, kNear);
    EXPECT_NEAR(At(0).x, -1.5f, kNear);
    EXPECT_NEAR(At(0).y, -0.866f, kNear);
    Tap(Left());  // solved: no more turns
    Settle();
    EXPECT_NEAR(p22->LIST_CIRCLE[0].tranCircle->EulerAngles().z, 60, kNear);
}

TEST_F(StepRotationTest, FourQuarterTurnsBringADiscBackAndEachEndIsChecked) {
    engine::Object* o = World().CreateObject("Disc");
    engine::Object* mark = World().CreateObject("Mark", o);
    mark->GetTransform()->SetLocalPosition({0, 1, 0});
    engine::Object* sym = World().CreateObject("Sym", o);
    sym->GetTransform()->SetLocalPosition({0.5f, 0, 0});
    engine::Object* place = World().CreateObject("Place");
    place->GetTransform()->SetPosition({-1, 0, 0});  // a quarter turn from the start
    o->AddComponent<engine::CircleCollider2D>()->radius = 1.2f;
    auto hold = World().HoldCreation();
    auto* p35 = World().CreateObject("P35")->AddComponent<Puzzle35>();
    p35->thisRoomCamera = camera;
    Puzzle35::Circle disc;
    disc.thisTran = o->GetTransform();
    disc.List_sym_tran.emplace_back(sym->GetTransform());
    disc.thisCheckPoint = mark->GetTransform();
    disc.thisCorrectPoint = place->GetTransform();
    disc.thisRotateObj.fSpeed = 0.3f;
    p35->List_cirlce.push_back(std::move(disc));
    hold.Release();
    harness->Step();

    engine::LogCapture log;
    auto turn = [&] {
        const int before = log.Count("checking finished");
        Tap({0, 0});
        EXPECT_EQ(log.Count("checking finished"), before) << "not during the turn";
        for (int i = 0; i < 120 && p35->List_cirlce[0].thisRotateObj.isAllowRotate; ++i)
            harness->Step();
        EXPECT_NEAR(sym->GetTransform()->EulerAngles().z, 0, kNear) << "the symbol stays level";
    };
    turn();
    EXPECT_EQ(log.Count("checking finished"), 1);
    EXPECT_TRUE(p35->UNLOCKED());
    for (int i = 0; i < 3; ++i) turn();  // a solved puzzle takes no taps
    EXPECT_NEAR(RotateObj::GetAngleZ360(o->GetTransform()), 90, kNear);

    // Unsolved, four turns come back to the start, each one checked.
    Record().thisTheStatusOfPuzzles.ListUnlockedPuzzleID.clear();
    p35->isUnlocked = false;
    p35->List_cirlce[0].thisCorrectPoint->SetPosition({5, 5, 0});
    log.Clear();
    for (int i = 0; i < 4; ++i) turn();
    EXPECT_EQ(log.Count("checking finished"), 4);
    EXPECT_EQ(RotateObj::GetAngleZ360(o->GetTransform()), 90);
    EXPECT_NEAR(mark->GetTransform()->Position().x, -1, kNear);
}

TEST_F(StepRotationTest, CardsStartAtSeededQuarterTurnsAndCountWholeDegrees) {
    auto hold = World().HoldCreation();
    auto* p42 = World().CreateObject("P42")->AddComponent<Puzzle42>();
    std::vector<Puzzle42_Card*> cards;
    for (int i = 0; i < 6; ++i) {
        auto* card =
            World().CreateObject("Card" + std::to_string(i))->AddComponent<Puzzle42_Card>();
        card->thisPuzzle = p42;
        p42->ListAllCards.emplace_back(card);
        cards.push_back(card);
    }
    engine::Random::Seed(42);
    hold.Release();
    harness->Step();
    auto angles = [&] {
        std::vector<int> out;
        for (auto* c : cards) out.push_back(RotateObj::GetAngleZ360(c->thisTran.Get()));
        return out;
    };
    const std::vector<int> first = angles();
    for (int a : first) EXPECT_EQ(a % 90, 0);
    engine::Random::Seed(42);
    p42->ResetPuzzle();
    EXPECT_EQ(angles(), first) << "the same seed deals the same cards";

    struct Case {
        float z;
        bool check;
        bool upright;
    };
    for (const Case& c : {Case{720, true, true}, Case{-360, true, true}, Case{359.6f, true, true},
                          Case{90, true, false}, Case{0.5f, true, true}, Case{1.5f, true, false},
                          Case{90, false, true}}) {
        cards[0]->thisTran->SetEulerAngles({0, 0, c.z});
        cards[0]->isNeedToCheck = c.check;
        EXPECT_EQ(cards[0]->isCorrect(), c.upright) << c.z;
    }
    // All upright: solved when a turn ends, without every card having been tapped.
    for (auto* c : cards) c->thisTran->SetEulerAngles({0, 0, 720});
    cards[0]->isNeedToCheck = true;
    cards[1]->thisTran->SetEulerAngles({0, 0, 270});
    cards[1]->thisRotateObj.Rotate(cards[1]->thisTran.Get(), true);
    EXPECT_FALSE(p42->UNLOCKED());
    harness->Step(120);
    EXPECT_TRUE(p42->UNLOCKED());
}

// A reset during a card's turn drops the turn: the new deal stays as dealt, and the end of the
// old turn neither eases the card back nor solves the fresh puzzle.
TEST_F(StepRotationTest, AResetDuringACardsTurnDropsTheTurn) {
    auto hold = World().HoldCreation();
    auto* p42 = World().CreateObject("P42")->AddComponent<Puzzle42>();
    auto* card = World().CreateObject("Card")->AddComponent<Puzzle42_Card>();
    card->thisPuzzle = p42;
    card->isNeedToCheck = true;
    p42->ListAllCards.emplace_back(card);
    hold.Release();
    harness->Step();
    // A seed that deals the card off upright, so a turn from 270 would upright it.
    int seed = 1;
    for (;; ++seed) {
        engine::Random::Seed(seed);
        card->thisRotateObj.SetRandomZAngle(card->thisTran.Get());
        if (RotateObj::GetAngleZ360(card->thisTran.Get()) != 0) break;
    }
    card->thisTran->SetEulerAngles({0, 0, 270});
    card->thisRotateObj.Rotate(card->thisTran.Get(), true);
    harness->Step(2);
    engine::Random::Seed(seed);
    p42->ResetPuzzle();
    const int dealt = RotateObj::GetAngleZ360(card->thisTran.Get());
    harness->Step(120);
    EXPECT_EQ(RotateObj::GetAngleZ360(card->thisTran.Get()), dealt);
    EXPECT_FALSE(p42->UNLOCKED());
}

// Two cards deal upright together about one time in eleven: a deal that shows the answer, at the
// first frame or on a reset, is dealt again, so the puzzle never solves itself at its first tap.
TEST_F(StepRotationTest, ADealThatShowsTheAnswerIsDealtAgain) {
    auto hold = World().HoldCreation();
    auto* p42 = World().CreateObject("P42")->AddComponent<Puzzle42>();
    std::vector<Puzzle42_Card*> cards;
    for (int i = 0; i < 2; ++i) {
        auto* card =
            World().CreateObject("Card" + std::to_string(i))->AddComponent<Puzzle42_Card>();
        card->thisPuzzle = p42;
        p42->ListAllCards.emplace_back(card);
        cards.push_back(card);
    }
    // A seed at which both cards deal themselves upright (each draws one of ten quarter turns).
    int seed = 1;
    for (;; ++seed) {
        engine::Random::Seed(seed);
        const int a = engine::Random::Range(0, 10);
        const int b = engine::Random::Range(0, 10);
        if (a % 4 == 0 && b % 4 == 0) break;
    }
    engine::Random::Seed(seed);
    hold.Release();
    harness->Step();
    EXPECT_FALSE(p42->IsSolved()) << "the first frame deals again";
    EXPECT_FALSE(p42->UNLOCKED());

    int solvedDeals = 0;
    for (int s = 1; s <= 200; ++s) {
        engine::Random::Seed(s);
        for (auto* c : cards) c->thisRotateObj.SetRandomZAngle(c->thisTran.Get());
        solvedDeals += p42->IsSolved() ? 1 : 0;
        engine::Random::Seed(s);
        p42->ResetPuzzle();
        ASSERT_FALSE(p42->IsSolved()) << "seed " << s;
    }
    EXPECT_GT(solvedDeals, 0) << "some seeds deal the answer first";
    EXPECT_FALSE(p42->UNLOCKED());
}

// A skip bought mid half-turn: the turn and its gems come to rest.
TEST_F(StepRotationTest, ASkipDuringAHalfTurnLetsItComeToRest) {
    auto hold = World().HoldCreation();
    auto* p57 = World().CreateObject("P57")->AddComponent<Puzzle57>();
    p57->thisRoomCamera = camera;
    p57->thisCircle.fSpeed = 0.3f;
    engine::Object* point = World().CreateObject("Point");
    point->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    engine::Object* g = World().CreateObject("Gem");
    g->GetTransform()->SetPosition({1, 0, 0});
    auto* gem = g->AddComponent<Puzzle57_Gem>();
    p57->LIST_GEMS.emplace_back(gem);
    p57->LIST_GROUP_1 = {gem};
    hold.Release();
    harness->Step();
    Tap({0, 0});
    harness->Step(2);
    ASSERT_TRUE(p57->thisCircle.isAllowRotate);
    p57->Skip();
    harness->Step(120);
    EXPECT_FALSE(p57->thisCircle.isAllowRotate);
    EXPECT_NEAR(RotateObj::GetAngleZ360(point->GetTransform()), 180, kNear);
    EXPECT_NEAR(gem->vPOS().x, -1, kNear);
    EXPECT_NEAR(gem->GetTransform()->EulerAngles().z, 0, kNear);
}

TEST_F(StepRotationTest, HalfTurnsCarryTheNearGemsAndAnEmptyPointStillTurns) {
    // Gems 1.0 and 1.01 from the point at the origin; groups of gems 0 and 1, of gem 2 alone.
    auto hold = World().HoldCreation();
    auto* p57 = World().CreateObject("P57")->AddComponent<Puzzle57>();
    p57->thisRoomCamera = camera;
    p57->auSliding = Clip("slide");
    p57->thisCircle.fSpeed = 0.3f;
    engine::Object* point = World().CreateObject("Point");
    point->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    engine::Object* empty = World().CreateObject("Empty");
    empty->GetTransform()->SetPosition({-3, 3, 0});
    empty->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    std::vector<Puzzle57_Gem*> gems;
    for (engine::Vec3 at :
         {engine::Vec3{1, 0, 0}, engine::Vec3{0, 1.01f, 0}, engine::Vec3{3, 0, 0}}) {
        engine::Object* g = World().CreateObject("Gem");
        g->GetTransform()->SetPosition(at);
        gems.push_back(g->AddComponent<Puzzle57_Gem>());
        p57->LIST_GEMS.emplace_back(gems.back());
    }
    p57->LIST_GROUP_1 = {gems[0], gems[1]};
    p57->LIST_GROUP_2 = {gems[2]};
    hold.Release();
    harness->Step();
    auto settle = [&] {
        for (int i = 0; i < 120 && p57->thisCircle.isAllowRotate; ++i) harness->Step();
    };

    Tap({0, 0});
    Tap({-3, 3});  // mid-turn: sound only
    EXPECT_EQ(Count("slide"), 2);
    settle();
    EXPECT_NEAR(gems[0]->vPOS().x, -1, kNear);
    EXPECT_NEAR(gems[0]->GetTransform()->EulerAngles().z, 0, kNear) << "gems stay upright";
    EXPECT_NEAR(gems[1]->vPOS().y, 1.01f, kNear) << "just over 1.0 away: not carried";
    EXPECT_FALSE(p57->UNLOCKED());

    // A point with no gem near still turns and plays the sound.
    Tap({-3, 3});
    settle();
    EXPECT_EQ(Count("slide"), 3);
    EXPECT_NEAR(RotateObj::GetAngleZ360(empty->GetTransform()), 180, kNear);
    EXPECT_FALSE(p57->UNLOCKED());

    // Group 1 level within 0.15 (group 2 alone passes, group 3 empty passes).
    gems[1]->GetTransform()->SetPosition({-1, 0.14f, 0});
    Tap({-3, 3});
    settle();
    EXPECT_TRUE(p57->UNLOCKED());
}

}  // namespace
