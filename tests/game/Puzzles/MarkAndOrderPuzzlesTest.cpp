#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/Module/Puzzles/Puzzle52Switch_Button.h"
#include "game/Module/Puzzles/Puzzle52_Switch.h"
#include "tests/game/Puzzles/PuzzleRoomFixture.h"

namespace {

using gameplay_test::PuzzleRoomFixture;

/// Switches A, B, C at x -2, 0, 2 (each authored on, to show they start off) and a plain
/// collider D; the answer is A, B, C.
class Puzzle52SwitchTest : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle52_Switch>();
        puzzle->strPuzzleId = "P52S";
        puzzle->auTouch = Clip("touch");
        puzzle->auReset = Clip("reset");
        line = o->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = false;
        puzzle->thisLineRender = line;
        for (int i = 0; i < 3; ++i) {
            engine::Object* b = Piece(std::string(1, static_cast<char>('A' + i)), o,
                                      -2.f + 2.f * static_cast<float>(i), 0);
            auto* button = b->AddComponent<Puzzle52Switch_Button>();
            button->objOn = World().CreateObject("On", b);
            button->objOff = World().CreateObject("Off", b);
            button->objOff->SetActive(false);
            buttons.push_back(button);
            puzzle->LIST_CORRECT_BUTTON.emplace_back(button);
        }
        plain = Piece("D", o, 0, 2);
        Start(puzzle);
    }
    std::vector<Puzzle52Switch_Button*> Order() const {
        std::vector<Puzzle52Switch_Button*> out;
        for (const auto& ref : puzzle->LIST_PLAYER_BUTTON) out.push_back(ref.Get());
        return out;
    }
    std::vector<float> LineXs() const {
        std::vector<float> out;
        for (const engine::Vec3& p : line->points) out.push_back(p.x);
        return out;
    }
    Puzzle52_Switch* puzzle = nullptr;
    engine::LineRenderer* line = nullptr;
    std::vector<Puzzle52Switch_Button*> buttons;
    engine::Object* plain = nullptr;
};

TEST_F(Puzzle52SwitchTest, RightSwitchesInTheWrongOrderDoNotSolveAndOffThenOnGoesLast) {
    for (Puzzle52Switch_Button* b : buttons) {
        EXPECT_FALSE(b->isActive()) << "every switch starts off";
        EXPECT_TRUE(b->objOff->ActiveSelf());
    }
    Tap(buttons[0]->GetObject());
    Tap(buttons[2]->GetObject());
    Tap(buttons[1]->GetObject());
    EXPECT_EQ(Order(), (std::vector{buttons[0], buttons[2], buttons[1]}));
    EXPECT_EQ(LineXs(), (std::vector<float>{-2, 2, 0})) << "the line follows the order";
    EXPECT_FALSE(puzzle->UNLOCKED()) << "all on, wrong order";

    Tap(buttons[2]->GetObject());
    EXPECT_FALSE(buttons[2]->isActive());
    EXPECT_TRUE(buttons[2]->objOff->ActiveSelf());
    EXPECT_EQ(LineXs(), (std::vector<float>{-2, 0})) << "a switch turned off leaves the line";
    EXPECT_FALSE(puzzle->UNLOCKED());

    Tap(buttons[2]->GetObject());
    EXPECT_EQ(Order(), (std::vector{buttons[0], buttons[1], buttons[2]}));
    EXPECT_EQ(LineXs(), (std::vector<float>{-2, 0, 2}));
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(Count("touch"), 5);

    Tap(buttons[0]->GetObject());
    EXPECT_TRUE(buttons[0]->isActive()) << "solved: no more input";
    EXPECT_EQ(Count("touch"), 5);
}

TEST_F(Puzzle52SwitchTest, ResetTurnsEverythingOffSilentlyAndOtherCollidersDoNothing) {
    Tap(plain);
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(Count("touch"), 0) << "only a switch plays the touch";

    Tap(buttons[1]->GetObject());
    Tap(buttons[0]->GetObject());
    puzzle->ResetPuzzle();
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(line->PositionCount(), 0u);
    for (Puzzle52Switch_Button* b : buttons) EXPECT_FALSE(b->isActive());
    EXPECT_EQ(Count("reset"), 0);

    for (Puzzle52Switch_Button* b : buttons) Tap(b->GetObject());
    EXPECT_TRUE(puzzle->UNLOCKED()) << "the order starts afresh after a reset";
}

}  // namespace
