#include <gtest/gtest.h>

#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "game/Module/Puzzles/Puzzle16.h"
#include "game/Module/Puzzles/Puzzle16_Brick.h"
#include "game/Module/Puzzles/Puzzle43.h"
#include "game/Module/Puzzles/Puzzle43_Brick.h"
#include "game/Module/Puzzles/Puzzle43_Level.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;

/// A board at the origin seen by a camera of size 5 on a 1000 px screen: a cell is 100 px.
class SlidingBlocksTest : public GameplayFixture {
  protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        MakeCamera();
    }
    void MakeCamera() {
        engine::Object* cam = World().CreateObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
    }
    static engine::Vec2 Px(float x, float y) { return {500 + 100 * x, 500 + 100 * y}; }

    /// Board "B16" of w x h cells; bricks given as (x, y, size) with size (n, 0) or (0, n).
    struct Spec {
        float x, y;
        engine::Vec2 size;
        int areaToX = 100;
    };
    void Build16(int w, int h, std::vector<Spec> specs) {
        engine::Object* board = World().CreateObject("B16");
        auto hold = World().HoldCreation();
        p16 = board->AddComponent<Puzzle16>();
        p16->strPuzzleId = "B16";
        p16->iArraySizeX = w;
        p16->iArraySizeY = h;
        p16->thisRoomCamera = camera;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            engine::Object* o = World().CreateObject("Brick" + std::to_string(i), board);
            o->GetTransform()->SetLocalPosition({specs[i].x, specs[i].y, 0});
            auto* box = o->AddComponent<engine::BoxCollider2D>();
            const int n = static_cast<int>(specs[i].size.x + specs[i].size.y);
            const bool horizontal = specs[i].size.x > 0;
            box->size = horizontal ? engine::Vec2(n - 0.1f, 0.9f) : engine::Vec2(0.9f, n - 0.1f);
            box->offset =
                horizontal ? engine::Vec2((n - 1) / 2.f, 0) : engine::Vec2(0, (n - 1) / 2.f);
            auto* brick = o->AddComponent<Puzzle16_Brick>();
            brick->thisPuzzle = p16;
            brick->thisCamera = camera;
            brick->vSIZE = specs[i].size;
            brick->iArea_ToX = specs[i].areaToX;
            brick->iArea_ToY = 100;
            p16->LIST_BRICK.emplace_back(brick);
            bricks.push_back(brick);
        }
        hold.Release();
        harness->Step();
    }
    Puzzle16_Brick* Brick(std::size_t i) { return bricks.at(i); }

    /// Puzzle "B43" with `count` levels of 6 x 6 at the origin, keys "b43_1", ...; each has a
    /// 2 x 1 target at (0, 0) with its exit at (4, 0) and a 1 x 1 brick at (2, 2).
    void Build43(int count) {
        levels.clear();
        engine::Object* root = World().CreateObject("B43");
        auto hold = World().HoldCreation();
        p43 = root->AddComponent<Puzzle43>();
        p43->strPuzzleId = "B43";
        p43->thisRoomCamera = camera;
        for (int i = 1; i <= count; ++i) {
            engine::Object* o = World().CreateObject("Level" + std::to_string(i), root);
            auto* level = o->AddComponent<Puzzle43_Level>();
            level->strID = "b43_" + std::to_string(i);
            level->thisPuzzle = p43;
            level->iLevelIndex = i;
            level->iArraySizeX = level->iArraySizeY = 6;
            for (auto [x, y, w] : {std::tuple{0, 0, 2}, std::tuple{2, 2, 1}}) {
                engine::Object* b = World().CreateObject("Brick", o);
                b->GetTransform()->SetLocalPosition({float(x), float(y), 0});
                auto* box = b->AddComponent<engine::BoxCollider2D>();
                box->size = {w - 0.1f, 0.9f};
                box->offset = {(w - 1) / 2.f, 0};
                auto* brick = b->AddComponent<Puzzle43_Brick>();
                brick->thisLevel = level;
                brick->thisCamera = camera;
                brick->vSIZE = {float(w), 1};
                level->LIST_BRICK.emplace_back(brick);
            }
            level->thisTargetBrick = level->LIST_BRICK[0];
            engine::Object* exit = World().CreateObject("Exit", o);
            exit->GetTransform()->SetLocalPosition({4, 0, 0});
            level->tranRed_CheckPoint = exit->GetTransform();
            engine::Object* dot = World().CreateObject("Dot" + std::to_string(i), root);
            p43->LIST_LEVEL_DOTS.emplace_back(dot->AddComponent<engine::SpriteRenderer>());
            p43->LIST_LEVELS.emplace_back(level);
            levels.push_back(level);
        }
        hold.Release();
        harness->Step();
    }
    Puzzle43_Brick* Brick43(int level, std::size_t i) {
        return levels.at(static_cast<std::size_t>(level - 1))->LIST_BRICK.at(i).Get();
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (auto* l : levels) out.push_back(l->GetObject()->ActiveSelf());
        return out;
    }
    std::vector<float> DotGreys() const {
        std::vector<float> out;
        for (const auto& d : p43->LIST_LEVEL_DOTS) out.push_back(d->color.r);
        return out;
    }
    /// Drags the shown level's target onto its exit.
    void SolveShownLevel() { harness->Drag(Px(0.5f, 0), Px(8, 0), 10); }

    Puzzle16* p16 = nullptr;
    Puzzle43* p43 = nullptr;
    std::vector<Puzzle43_Level*> levels;
    std::vector<Puzzle16_Brick*> bricks;
    engine::Camera* camera = nullptr;
};

TEST_F(SlidingBlocksTest, ABrickSlidesExactlyOverTheFreeCellsOfItsAxis) {
    // Row 0: a length-3 brick at 0..2, cells 3 and 4 free, a vertical brick at 5.
    // Row 2: a length-2 brick hemmed in by vertical bricks at 2 and 5.
    // Row 4: a length-2 brick whose area ends at column 4.
    Build16(8, 6,
            {{0, 0, {3, 0}},
             {5, 0, {0, 2}},
             {3, 2, {2, 0}},
             {2, 2, {0, 1}},
             {5, 2, {0, 1}},
             {0, 4, {2, 0}, 4}});
    struct Case {
        std::size_t brick;
        float minX, maxX;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{2, 3, 3}, Case{5, 0, 3}}) {
        Brick(c.brick)->UpdateLimitValue();
        EXPECT_EQ(Brick(c.brick)->iLimit_MinX, c.minX) << "brick " << c.brick;
        EXPECT_EQ(Brick(c.brick)->iLimit_MaxX, c.maxX) << "brick " << c.brick;
    }

    // Dragged far right it stops with its end against the blocker, never on it; far left, at
    // the edge. The grab point on the brick does not matter.
    harness->Drag(Px(1, 0), Px(7.5f, 0.4f), 12);
    EXPECT_EQ(Brick(0)->vPOS(), engine::Vec3(2, 0, 0));
    EXPECT_FALSE(p16->isCheckBrickAt(1, 0, Brick(0)));
    EXPECT_TRUE(p16->isCheckBrickAt(4, 0, Brick(0)));
    harness->Drag(Px(2.2f, 0), Px(-4, 0), 12);
    EXPECT_EQ(Brick(0)->vPOS(), engine::Vec3(0, 0, 0));

    // The enclosed brick does not move either way.
    harness->Drag(Px(3.5f, 2), Px(6, 2), 6);
    harness->Drag(Px(3.5f, 2), Px(0, 2), 6);
    EXPECT_EQ(Brick(2)->vPOS(), engine::Vec3(3, 2, 0));

    // A vertical brick moves on y only.
    harness->Drag(Px(5, 0.5f), Px(7, 3.5f), 8);
    EXPECT_EQ(Brick(1)->vPOS(), engine::Vec3(5, 0, 0)) << "the brick at (5, 2) blocks it";
}

TEST_F(SlidingBlocksTest, ReleasingHalfWaySnapsToTheEvenCell) {
    Build16(8, 6, {{0, 0, {2, 0}}});
    struct Case {
        float to;
        float cell;
    };
    // From origin 0 the pointer grabs the brick's centre at 0.5.
    float at = 0;
    for (const Case& c : {Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{0.5f, 0}}) {
        harness->Press(Px(at + 0.5f, 0));
        harness->Step();
        harness->Move(Px(c.to + 0.5f, 0));
        harness->Step();
        EXPECT_FLOAT_EQ(Brick(0)->vPOS().x, c.to);
        harness->Release(Px(c.to + 0.5f, 0));
        harness->Step();
        EXPECT_EQ(Brick(0)->vPOS().x, c.cell) << "released at " << c.to;
        at = c.cell;
    }
}

TEST_F(SlidingBlocksTest, SolvedOnTheReleaseAtTheExitAndResetRestoresTheStart) {
    Build16(6, 6, {{0, 3, {2, 0}}, {3, 1, {0, 3}}});
    engine::Object* exit = World().CreateObject("Exit", p16->GetObject());
    exit->GetTransform()->SetLocalPosition({4, 3, 0});
    p16->thisYellowBrick = Brick(0);
    p16->tranCheckPoint = exit->GetTransform();

    // Blocked at column 3 by the vertical brick: no solve on release.
    harness->Drag(Px(0.5f, 3), Px(6, 3), 8);
    EXPECT_EQ(Brick(0)->vPOS().x, 1);
    EXPECT_FALSE(p16->UNLOCKED());

    harness->Drag(Px(3, 2), Px(3, -4), 8);
    EXPECT_EQ(Brick(1)->vPOS().y, 0);
    // Held over the exit it is not solved yet; the release solves it.
    harness->Press(Px(1.5f, 3));
    harness->Step();
    harness->Move(Px(8, 3));
    harness->Step(3);
    EXPECT_EQ(Brick(0)->vPOS().x, 4);
    EXPECT_FALSE(p16->UNLOCKED());
    harness->Release(Px(8, 3));
    harness->Step();
    EXPECT_TRUE(p16->UNLOCKED());
    EXPECT_TRUE(Record().thisTheStatusOfPuzzles.GetUnlocked("B16"));

    // A solved board takes no drags; reset puts every brick back to where it started.
    harness->Drag(Px(4.5f, 3), Px(2, 3), 6);
    EXPECT_EQ(Brick(0)->vPOS().x, 4);
    p16->ResetPuzzle();
    EXPECT_EQ(Brick(0)->vPOS(), engine::Vec3(0, 3, 0));
    EXPECT_EQ(Brick(1)->vPOS(), engine::Vec3(3, 1, 0));
    EXPECT_TRUE(p16->isCheckBrickAt(3, 3, Brick(0)));
    EXPECT_FALSE(p16->isCheckBrickAt(3, 0, Brick(0)));
}

TEST_F(SlidingBlocksTest, ABrickMovesOnlyAlongItsFirstSwipeAndKeepsItForTheNextDrag) {
    Build43(1);
    Puzzle43_Brick* b = Brick43(1, 1);
    // Diagonal: x passes the 0.3 threshold first, so only x follows, however far y goes.
    harness->Press(Px(2, 2));
    harness->Step();
    harness->Move(Px(2.2f, 2.1f));
    harness->Step();
    EXPECT_EQ(b->vPOS(), engine::Vec3(2, 2, 0)) << "no swipe yet: no move";
    harness->Move(Px(2.4f, 2.25f));
    harness->Step();
    harness->Move(Px(3, 4));
    harness->Step();
    EXPECT_NEAR(b->vPOS().x, 3, 1e-4);
    EXPECT_EQ(b->vPOS().y, 2);
    harness->Release(Px(3, 4));
    harness->Step();

    // The next drag starts with the old axis until a new swipe: x follows the small move,
    // then the upward swipe takes over and x holds.
    harness->Press(Px(3, 2));
    harness->Step();
    harness->Move(Px(2.8f, 2.2f));
    harness->Step();
    EXPECT_NEAR(b->vPOS().x, 2.8f, 1e-4);
    harness->Move(Px(2.8f, 4.2f));
    harness->Step();
    EXPECT_NEAR(b->vPOS().x, 2.8f, 1e-4);
    EXPECT_NEAR(b->vPOS().y, 4.2f, 1e-4);
    harness->Release(Px(2.8f, 4.2f));
    harness->Step();
    EXPECT_EQ(b->vPOS(), engine::Vec3(3, 4, 0));
}

TEST_F(SlidingBlocksTest, LevelsAreStoredAndARestartResumesAtTheFirstUnfinishedOne) {
    Build43(4);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(DotGreys(), (std::vector<float>{1, 0.5f, 0.5f, 0.5f}));
    SolveShownLevel();
    EXPECT_EQ(engine::Settings::GetInt("b43_1"), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(p43->iCURRENT_LEVEL(), 2);
    SolveShownLevel();
    EXPECT_FALSE(p43->UNLOCKED());

    // A new run reads the stored settings from disk again.
    Restart();
    engine::Settings::Reload();
    MakeCamera();
    Build43(4);
    EXPECT_EQ(p43->iCURRENT_LEVEL(), 3);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(DotGreys(), (std::vector<float>{1, 1, 1, 0.5f}));

    // Reset puts back only the level in play: a finished level's bricks stay where they are.
    Brick43(1, 1)->vPOS({4, 4, 0});
    harness->Drag(Px(2, 2), Px(2, -3), 6);
    EXPECT_EQ(Brick43(3, 1)->vPOS(), engine::Vec3(2, 0, 0));
    p43->ResetPuzzle();
    EXPECT_EQ(Brick43(3, 1)->vPOS(), engine::Vec3(2, 2, 0));
    EXPECT_EQ(Brick43(1, 1)->vPOS(), engine::Vec3(4, 4, 0));
    EXPECT_TRUE(levels[0]->isComplete());
    EXPECT_FALSE(levels[2]->isComplete());

    // The last two levels solve the puzzle and leave no level showing.
    SolveShownLevel();
    SolveShownLevel();
    EXPECT_TRUE(p43->UNLOCKED());
    EXPECT_TRUE(Record().thisTheStatusOfPuzzles.GetUnlocked("B43"));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

// Skipped with a level still on screen: its bricks no longer slide, and the level is not
// finished behind the skip.
TEST_F(SlidingBlocksTest, ASkippedLevelsBricksStayPut) {
    Build43(2);
    p43->Skip();
    ASSERT_TRUE(p43->UNLOCKED());
    harness->Drag(Px(2, 2), Px(2, -3), 6);
    EXPECT_EQ(Brick43(1, 1)->vPOS(), engine::Vec3(2, 2, 0));
    SolveShownLevel();
    EXPECT_EQ(Brick43(1, 0)->vPOS(), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(levels[0]->isComplete());
}

}  // namespace
