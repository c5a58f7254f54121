/*
 * Checks three tap puzzles: switches to be turned on in order, gems to be touched in order, and
 * cards to be marked as a set. Each fixture builds its puzzle by hand inside the room that
 * PuzzleRoomFixture provides, wires pieces and sound clips into public fields, and calls Start
 * once everything is in place. The tests then drive it with Tap, step the harness when a turn
 * needs time, and read back lists, colours, angles and clip counts. Build order matters: gems need
 * their rings first, and a card's mark must be its first child.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/Module/Puzzles/Puzzle14.h"
#include "game/Module/Puzzles/Puzzle45.h"
#include "game/Module/Puzzles/Puzzle45_Circle.h"
#include "game/Module/Puzzles/Puzzle45_Gem.h"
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
            // The names run A, B, C and x is -2 + 2 * i, giving -2, 0 and 2. These x values
            // identify the switches later, when LineXs is compared with the order of the taps.
            engine::Object* b = Piece(std::string(1, static_cast<char>('A' + i)), o,
                                      -2.f + 2.f * static_cast<float>(i), 0);
            auto* button = b->AddComponent<Puzzle52Switch_Button>();
            button->objOn = World().CreateObject("On", b);
            button->objOff = World().CreateObject("Off", b);
            // On stays shown and Off is hidden here, the reverse of a switch that is off, so the
            // later check that Off is shown passes only if starting the puzzle changed it.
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
    // Keeps only the x of each point, in line order. That is enough to tell the switches apart,
    // because no two of them share an x.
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

    // C returns at the end, not in its old second place: A, C, B became A, B and is now A, B, C,
    // which is the answer.
    Tap(buttons[2]->GetObject());
    EXPECT_EQ(Order(), (std::vector{buttons[0], buttons[1], buttons[2]}));
    EXPECT_EQ(LineXs(), (std::vector<float>{-2, 0, 2}));
    EXPECT_TRUE(puzzle->UNLOCKED());
    // Three taps on, one off and one on again make five, so turning a switch off plays the clip
    // too.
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
    // B, A is a wrong start for the answer, so an entry left behind by the reset would keep the A,
    // B, C taps below from solving.
    puzzle->ResetPuzzle();
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(line->PositionCount(), 0u);
    for (Puzzle52Switch_Button* b : buttons) EXPECT_FALSE(b->isActive());
    // The clip was assigned in SetUp, so 0 means that ResetPuzzle itself plays nothing, not that
    // there was nothing to play.
    EXPECT_EQ(Count("reset"), 0);

    for (Puzzle52Switch_Button* b : buttons) Tap(b->GetObject());
    EXPECT_TRUE(puzzle->UNLOCKED()) << "the order starts afresh after a reset";
}

/// Ring 0 turns with isClock and carries gems A (-2, 0) and B (0, 2); ring 1 is static and
/// carries C (0, -2); ring 2 turns the other way and carries the stray D (2, 0). The answer is
/// A, B, C.
class Puzzle45Test : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle45>();
        puzzle->strPuzzleId = "P45";
        puzzle->auSliding = Clip("slide");
        puzzle->auTouchBall = Clip("ball");
        puzzle->auReset = Clip("reset");
        // Ring 1 is static but also has isClock set, so its angle of 0 after a turn shows that
        // being static wins over having a direction.
        const bool statics[3] = {false, true, false};
        const bool clocks[3] = {true, true, false};
        for (int i = 0; i < 3; ++i) {
            engine::Object* r = World().CreateObject("Ring" + std::to_string(i), o);
            rings[i] = r->AddComponent<Puzzle45_Circle>();
            rings[i]->isStaticCircle = statics[i];
            rings[i]->isClock = clocks[i];
            puzzle->LIST_CIRCLERS.emplace_back(rings[i]);
        }
        // Gems come after the rings because Gem parents each one to an entry of rings, which is
        // null until the loop above has filled it.
        a = Gem("A", 0, -2, 0);
        b = Gem("B", 0, 0, 2);
        c = Gem("C", 1, 0, -2);
        d = Gem("D", 2, 2, 0);
        puzzle->LIST_CORRECT_GEMS = {a, b, c};
        Start(puzzle);
    }
    Puzzle45_Gem* Gem(const std::string& name, int ring, float x, float y) {
        engine::Object* g = Piece(name, rings[ring]->GetObject(), x, y);
        g->AddComponent<engine::SpriteRenderer>();
        return g->AddComponent<Puzzle45_Gem>();
    }
    void Touch(Puzzle45_Gem* gem) { Tap(gem->GetObject()); }
    static bool Yellow(const Puzzle45_Gem* gem) {
        return gem->GetComponent<engine::SpriteRenderer>()->color ==
               engine::Color{1, 235.f / 255.f, 4.f / 255.f, 1};
    }
    // Angles read as whole degrees counted up from 0, so a turn of -7 comes back as 360 - 7 = 353.
    int Angle(int ring) const { return RotateObj::GetAngleZ360(rings[ring]->GetTransform()); }
    Puzzle45* puzzle = nullptr;
    Puzzle45_Circle* rings[3] = {};
    Puzzle45_Gem *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(Puzzle45Test, AWrongGemClearsProgressAndTurnsTheRingsWhileTapsWait) {
    Touch(a);
    EXPECT_TRUE(Yellow(a));
    EXPECT_EQ(puzzle->LIST_PLAYER_GEMS.size(), 1u);

    // D is wrong as the second touch. It still plays the ball clip, bringing that count to 2,
    // while the slide clip plays once for the whole turn, not once per moving ring.
    Touch(d);
    EXPECT_FALSE(a->IS_CHOOSED());
    EXPECT_FALSE(Yellow(a)) << "the answer's gems go back to white";
    EXPECT_TRUE(Yellow(d)) << "a stray gem is not in the answer and keeps its colour";
    EXPECT_TRUE(puzzle->LIST_PLAYER_GEMS.empty());
    EXPECT_TRUE(rings[0]->isRotating);
    EXPECT_FALSE(rings[1]->isRotating) << "static";
    EXPECT_TRUE(rings[2]->isRotating);
    EXPECT_EQ(Count("slide"), 1);
    EXPECT_EQ(Count("ball"), 2);

    Touch(a);
    EXPECT_FALSE(a->IS_CHOOSED()) << "ignored while the first ring turns";
    EXPECT_EQ(Count("ball"), 2);

    // One second is long enough for the 7 degree turn to finish, after which taps count again.
    harness->StepSeconds(1);
    EXPECT_FALSE(puzzle->isRotating());
    EXPECT_EQ(Angle(0), 7);
    EXPECT_EQ(Angle(1), 0);
    EXPECT_EQ(Angle(2), 353);

    // The wrong touch cleared the progress, so the answer must be given again from A. Right
    // touches turn nothing, which is why the slide count stays at 1.
    Touch(a);  // the gems moved with their ring
    Touch(b);
    EXPECT_FALSE(puzzle->UNLOCKED());
    Touch(c);
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(Count("slide"), 1);
}

TEST_F(Puzzle45Test, AnyTouchOffTheOrderCountsAsWrong) {
    // Every list goes wrong only at its last touch, so exactly one turn is expected from each. The
    // list A, B, D is as long as the answer, which shows that the number of touches alone does not
    // solve.
    const std::vector<std::vector<Puzzle45_Gem*>> cases = {
        {b},        // a gem of the answer, out of turn
        {a, a},     // the same gem twice
        {a, c},     // a skipped gem
        {a, b, d},  // a stray at the end
    };
    for (const auto& touches : cases) {
        for (Puzzle45_Gem* gem : touches) Touch(gem);
        harness->StepSeconds(1);
        EXPECT_FALSE(puzzle->UNLOCKED()) << touches.size();
        EXPECT_EQ(Angle(0), 7) << touches.size() << " touches: one turn, at the wrong one";
        for (Puzzle45_Gem* gem : {a, b, c}) EXPECT_FALSE(gem->IS_CHOOSED());
        // Puts the rings back to 0 for the next case; otherwise its turn would add to this one and
        // ring 0 would read 14, not 7.
        puzzle->ResetPuzzle();
        EXPECT_EQ(Angle(0), 0);
    }
}

TEST_F(Puzzle45Test, AResetDuringATurnLeavesTheRingsAtZeroAndTakesTapsAgain) {
    Touch(d);
    harness->Step(2);
    EXPECT_TRUE(puzzle->isRotating());
    puzzle->ResetPuzzle();
    EXPECT_FALSE(puzzle->isRotating());
    // The other tests give a whole turn this much time, so a turn still running would show here as
    // an angle other than 0.
    harness->StepSeconds(1);
    EXPECT_EQ(Angle(0), 0) << "the turn under way was dropped";
    EXPECT_EQ(Angle(2), 0);
    EXPECT_EQ(Count("reset"), 0);
    for (Puzzle45_Gem* gem : {a, b, c}) Touch(gem);
    EXPECT_TRUE(puzzle->UNLOCKED());
}

/// Cards 1..4 in a row, each with its mark as first child; the answer is cards 2 and 3.
class Puzzle14Test : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle14>();
        puzzle->strPuzzleId = "P14";
        puzzle->auMouseDown = Clip("down");
        for (int i = 0; i < 4; ++i) {
            cards[i] = Piece(std::to_string(i + 1), o, -3.f + 2.f * static_cast<float>(i), 0);
            cards[i]->AddComponent<engine::SpriteRenderer>();
            // The mark is created before the label so that it is child 0, which is where Mark
            // looks. Black is its unmarked colour; marking the card turns it white.
            World().CreateObject("Mark", cards[i])->AddComponent<engine::SpriteRenderer>()->color =
                engine::Color::Black();
            Label(cards[i]);  // a second child is not the mark
        }
        // Indexes 1 and 2 are the cards named 2 and 3, since the names count from 1.
        puzzle->LIST_CORRECT_CARD = {cards[1], cards[2]};
        Start(puzzle);
    }
    static engine::Color Own(engine::Object* card) {
        return card->GetComponent<engine::SpriteRenderer>()->color;
    }
    static engine::Color Mark(engine::Object* card) {
        return card->GetTransform()
            ->GetChild(0)
            ->GetObject()
            ->GetComponent<engine::SpriteRenderer>()
            ->color;
    }
    Puzzle14* puzzle = nullptr;
    engine::Object* cards[4] = {};
};

TEST_F(Puzzle14Test, TheRightCardsInAnyOrderSolveButAnExtraOneHoldsItBackUntilUnmarked) {
    Tap(cards[2]);
    EXPECT_EQ(Own(cards[2]), (engine::Color{0, 1, 1, 1}));
    EXPECT_EQ(Mark(cards[2]), engine::Color::White());
    EXPECT_FLOAT_EQ(cards[2]->GetTransform()->LocalScale().x, 0.95f);
    // Card 1 is the extra one. After the next tap the marked cards are 3, 1 and 2, so the whole
    // answer is present and only the surplus holds the puzzle back.
    Tap(cards[0]);
    Tap(cards[1]);
    EXPECT_FALSE(puzzle->UNLOCKED()) << "one card too many";

    Tap(cards[0]);
    EXPECT_EQ(Own(cards[0]), engine::Color::White());
    EXPECT_EQ(Mark(cards[0]), engine::Color::Black());
    EXPECT_FLOAT_EQ(cards[0]->GetTransform()->LocalScale().x, 1.f);
    EXPECT_TRUE(puzzle->UNLOCKED()) << "unmarking the extra card solves";
    // Three taps that mark and one that unmarks: both kinds play the clip.
    EXPECT_EQ(Count("down"), 4);

    Tap(cards[3]);
    EXPECT_EQ(Count("down"), 4) << "solved: no more input";
}

// Follows the marked set through the taps. Cards 1 and 2 are the right number but the wrong pair;
// adding 4 and dropping 1 leaves 2 and 4, still wrong; dropping 4 and adding 3 leaves 2 and 3,
// which solves.
TEST_F(Puzzle14Test, AsManyCardsButNotTheAnswerDoNotSolve) {
    Tap(cards[0]);
    Tap(cards[1]);
    EXPECT_FALSE(puzzle->UNLOCKED());
    Tap(cards[3]);
    Tap(cards[0]);
    EXPECT_FALSE(puzzle->UNLOCKED()) << "2 and 4";
    Tap(cards[3]);
    Tap(cards[2]);
    EXPECT_TRUE(puzzle->UNLOCKED());
}

}  // namespace
