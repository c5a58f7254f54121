/*
 * Drives four number and picture puzzles through their play: a grid of digits, counters moved in
 * pairs, buttons with target sums, and cards that turn through faces. A fixture for each puzzle
 * builds it in code on the object of the base fixture's room, fills in its answer and pieces, and
 * hands it to Start last, so the puzzle starts with its data in place. The tests then act mostly
 * by tapping pieces and read back values, label text, colours, the solved flag and the number of
 * times a named clip played.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/media/SpriteAsset.h"
#include "engine/ui/Canvas.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/MirroredText.h"
#include "game/Module/Puzzles/PassCard.h"
#include "game/Module/Puzzles/Puzzle34.h"
#include "game/Module/Puzzles/Puzzle34_Button.h"
#include "game/Module/Puzzles/Puzzle34_Num.h"
#include "game/Module/Puzzles/Puzzle37.h"
#include "game/Module/Puzzles/Puzzle37_InputNum.h"
#include "game/Module/Puzzles/Puzzle37_Num.h"
#include "game/Module/Puzzles/Puzzle551.h"
#include "game/Module/Puzzles/Puzzle551_Button.h"
#include "game/Popups/Popup.h"
#include "game/Popups/RateUs.h"
#include "tests/game/PopupBuilder.h"
#include "tests/game/Puzzles/PuzzleRoomFixture.h"

namespace {

using gameplay_test::PuzzleRoomFixture;

/// A 4 x 4 grid (boxes 2 x 2) whose answer is kSolution; cells marked given start filled.
class Puzzle37Test : public PuzzleRoomFixture {
  protected:
    // Indexed row first, as kSolution[y][x], while cells below is cells[x][y]: the cell at x 3, y
    // 0 has the answer kSolution[0][3] = 4. Every row, column and 2 x 2 box holds 1 to 4 once, so
    // the grid passes all the checks when full.
    static constexpr int kSolution[4][4] = {{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1}};

    // Takes the given cells as (x, y) pairs and starts the puzzle only after cells, boxes and
    // digit keys are wired. Cells left out of the list keep their default value and stay open to
    // the player.
    void Build(const std::vector<std::pair<int, int>>& given) {
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle37>();
        puzzle->strPuzzleId = "P37";
        puzzle->iSize = 4;
        puzzle->auBoardActive = Clip("board");
        puzzle->auAddValue = Clip("add");
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Columns run from x -3 to 0 and rows from y 1.5 down to -1.5. The digit keys sit
                // at x 3, so a tap on a cell cannot land on a key.
                engine::Object* c =
                    Piece("C" + std::to_string(x) + std::to_string(y), o,
                          -3.f + static_cast<float>(x), 1.5f - static_cast<float>(y));
                c->AddComponent<engine::SpriteRenderer>();
                Label(c);
                auto* num = c->AddComponent<Puzzle37_Num>();
                num->iX = x;
                num->iY = y;
                num->thisPuzzle = puzzle;
                for (auto [gx, gy] : given)
                    if (gx == x && gy == y) {
                        // A given cell needs both: the fixed mark keeps it from being chosen or
                        // reset, and the value is its part of the answer.
                        num->isFix = true;
                        num->iValue = kSolution[y][x];
                    }
                cells[x][y] = num;
            }
        }
        // Steps over the top left corner of each box: (0,0), (0,2), (2,0), (2,2). The inner loops
        // add the four cells of that box to one group.
        for (int bx = 0; bx < 4; bx += 2)
            for (int by = 0; by < 4; by += 2) {
                Puzzle37::GroupNum group;
                for (int x = bx; x < bx + 2; ++x)
                    for (int y = by; y < by + 2; ++y) group.LIST_NUM.emplace_back(cells[x][y]);
                puzzle->LIST_GROUP.push_back(group);
            }
        // The keys are children of the board, so hiding the board takes them away with it, and a
        // digit can be tapped only while the board is open.
        board = World().CreateObject("Board", o);
        for (int v = 1; v <= 4; ++v) {
            engine::Object* k =
                Piece("K" + std::to_string(v), board, 3.f, 2.f - static_cast<float>(v));
            k->AddComponent<Puzzle37_InputNum>()->iValue = v;
            keys.push_back(k);
        }
        puzzle->objInputGroup = board;
        Start(puzzle);
    }
    // The cell has to be tapped first, because that chooses it and opens the board with the keys.
    // Keys are stored from 0, so the digit 4 is keys[3].
    void Enter(int x, int y, int v) {
        Tap(cells[x][y]->GetObject());
        Tap(keys[static_cast<std::size_t>(v - 1)]);
    }
    Puzzle37* puzzle = nullptr;
    Puzzle37_Num* cells[4][4] = {};
    engine::Object* board = nullptr;
    std::vector<engine::Object*> keys;
};

TEST_F(Puzzle37Test, AListIsRightOnlyWithEveryValueOnce) {
    Build({});
    // The list check is called directly here, with the size raised so that 1 to 9 is the valid
    // range.
    puzzle->iSize = 9;
    // Sized once and never resized, so the pointers gathered in list stay valid through the test.
    std::vector<Puzzle37_Num> nums(9);
    std::vector<Puzzle37_Num*> list;
    for (auto& n : nums) list.push_back(&n);
    // Writes the values straight into the fields and asks for the verdict, so no tapping or board
    // is involved.
    auto with = [&](std::vector<int> values) {
        for (std::size_t i = 0; i < values.size(); ++i) nums[i].iValue = values[i];
        return puzzle->IsListCorrect(list);
    };
    EXPECT_TRUE(with({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(with({9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(with({1, 2, 3, 4, 5, 6, 7, 8, 8})) << "a repeated 8 in place of the 9";
    EXPECT_FALSE(with({1, 2, 3, 4, 5, 6, 7, 8, 0})) << "an empty cell";
    EXPECT_FALSE(with({1, 2, 3, 4, 5, 6, 7, 8, 10})) << "out of range";
    // The eight values left are 1 to 8, all different and in range, so the length is the one thing
    // wrong.
    list.pop_back();
    EXPECT_FALSE(puzzle->IsListCorrect(list)) << "too short";
}

TEST_F(Puzzle37Test, FillingTheGridSolvesOnTheLastValue) {
    // Six cells are given, which leaves ten for the player.
    Build({{0, 0}, {3, 0}, {1, 1}, {2, 2}, {0, 3}, {3, 3}});
    EXPECT_FALSE(board->ActiveSelf()) << "the board starts hidden";

    // A given cell cannot be chosen.
    Tap(cells[0][0]->GetObject());
    EXPECT_FALSE(board->ActiveSelf());
    EXPECT_EQ(puzzle->thisCurrentNum, nullptr);

    // Collected row by row, so open[0] is the cell at x 1, y 0, whose answer is 2.
    std::vector<std::pair<int, int>> open;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (!cells[x][y]->isFix) open.emplace_back(x, y);
    // A wrong value first, then every right one: solved only by the last.
    Enter(open[0].first, open[0].second, 4);
    EXPECT_EQ(cells[open[0].first][open[0].second]->txtNum->text, "4");
    // Begins again at open[0], so its 4 is replaced by the right 2: an entered value can be
    // overwritten. The flag is checked before each entry, which proves that nothing short of the
    // tenth right value solves the grid.
    for (std::size_t i = 0; i < open.size(); ++i) {
        auto [x, y] = open[i];
        EXPECT_FALSE(puzzle->UNLOCKED());
        Enter(x, y, kSolution[y][x]);
    }
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_TRUE(Record().thisTheStatusOfPuzzles.GetUnlocked("P37"));
    // Ten right entries and the wrong 4 make eleven; the sound follows an entry whether or not it
    // is right.
    EXPECT_EQ(Count("add"), static_cast<int>(open.size()) + 1);

    // Solved: no more input.
    auto [x, y] = open[0];
    // The answer here is 2, so an accepted 1 would show up as a changed value.
    Enter(x, y, 1);
    EXPECT_EQ(cells[x][y]->iVALUE(), kSolution[y][x]);
}

TEST_F(Puzzle37Test, ChoosingHighlightsOneCellAndTheBoardFollowsTaps) {
    Build({{0, 0}});
    // A digit with no cell chosen does nothing (the board is opened by hand to reach it).
    board->SetActive(true);
    harness->Step();
    Tap(keys[1]);
    // The given cell at x 0, y 0 holds 1 and the others must still be 0, the value of an empty
    // cell.
    for (auto& column : cells)
        for (Puzzle37_Num* c : column) EXPECT_EQ(c->iVALUE(), c->isFix ? 1 : 0);
    EXPECT_EQ(Count("add"), 0);

    Tap(cells[1][0]->GetObject());
    // Tapped while the board is already open, so the choice moves straight from one cell to the
    // other.
    Tap(cells[2][1]->GetObject());
    EXPECT_EQ(puzzle->thisCurrentNum, cells[2][1]);
    EXPECT_TRUE(cells[2][1]->isCHOOSE());
    EXPECT_FALSE(cells[1][0]->isCHOOSE()) << "choosing another cell clears the first";
    // The highlight is the alpha of the cell's sprite: 0.8 while highlighted, 0 once a digit has
    // been entered.
    EXPECT_FLOAT_EQ(cells[2][1]->thisSpiterRenderder->color.a, 0.8f);
    // One sound for each of the two cells chosen.
    EXPECT_EQ(Count("board"), 2);

    // Entering keeps the cell chosen and the board open but clears the highlight.
    Tap(keys[2]);
    EXPECT_EQ(cells[2][1]->iVALUE(), 3);
    EXPECT_TRUE(board->ActiveSelf());
    EXPECT_FLOAT_EQ(cells[2][1]->thisSpiterRenderder->color.a, 0.f);

    // Empty space hides the board but keeps the chosen cell: reopened, a digit lands there.
    TapWorld(4.5f, -4.5f);
    EXPECT_FALSE(board->ActiveSelf());
    EXPECT_EQ(puzzle->thisCurrentNum, cells[2][1]);

    // Reset empties what the player entered, not the givens.
    puzzle->ResetPuzzle();
    EXPECT_EQ(cells[2][1]->iVALUE(), 0);
    // An empty cell shows no text instead of a 0.
    EXPECT_EQ(cells[2][1]->txtNum->text, "");
    EXPECT_EQ(cells[0][0]->iVALUE(), 1);
}

/// Three counters 0 .. 9; button Up moves A and B up, Down moves B and C down.
class Puzzle34Test : public PuzzleRoomFixture {
  protected:
    // Takes the start values of A, B and C; the answer is fixed at 2, 0, 8. A test that wants an
    // unsolved lock must start from other figures.
    void Build(int a, int b, int c) {
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle34>();
        puzzle->strPuzzleId = "P34";
        int start[3] = {a, b, c};
        int answer[3] = {2, 0, 8};
        for (int i = 0; i < 3; ++i) {
            engine::Object* n = World().CreateObject("N" + std::to_string(i), o);
            auto* num = n->AddComponent<Puzzle34_Num>();
            num->txtNum = n->AddComponent<engine::TextLabel>();
            // Set on the field before the puzzle starts, so this is also the value a reset returns
            // to.
            num->iValue = start[i];
            num->iCorrectValue = answer[i];
            nums[i] = num;
            puzzle->LIST_NUMS.emplace_back(num);
        }
        up = Piece("Up", o, -1, -2);
        auto* bu = up->AddComponent<Puzzle34_Button>();
        bu->thisNum1 = nums[0];
        bu->thisNum2 = nums[1];
        bu->auTouch = Clip("touch");
        down = Piece("Down", o, 1, -2);
        auto* bd = down->AddComponent<Puzzle34_Button>();
        bd->thisNum1 = nums[1];
        bd->thisNum2 = nums[2];
        // The Up button leaves its direction at the default, which counts upward; -1 turns the
        // same button code downward.
        bd->iDirection = -1;
        bd->auTouch = Clip("touch");
        Start(puzzle);
    }
    std::vector<int> Values() const {
        return {nums[0]->iVALUE(), nums[1]->iVALUE(), nums[2]->iVALUE()};
    }
    Puzzle34* puzzle = nullptr;
    Puzzle34_Num* nums[3] = {};
    engine::Object* up = nullptr;
    engine::Object* down = nullptr;
};

TEST_F(Puzzle34Test, CountersWrapAtBothEnds) {
    // One step past an end lands on the other end. The range 1 to 6 shows that the configured
    // bounds decide it: 0 becomes 6 and 7 becomes 1.
    struct Case {
        int min, max, set, stored;
    } cases[] = {{0, 9, 10, 0}, {0, 9, -1, 9}, {0, 9, 5, 5}, {1, 6, 0, 6}, {1, 6, 7, 1}};
    Build(0, 0, 0);
    for (const Case& c : cases) {
        nums[0]->iMinConfig = c.min;
        nums[0]->iMaxConfig = c.max;
        // The bounds were changed just before on a counter already started, so the setter has to
        // use the current ones on each call.
        nums[0]->iVALUE(c.set);
        EXPECT_EQ(nums[0]->iVALUE(), c.stored) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_EQ(nums[0]->txtNum->text, std::to_string(c.stored));
    }
}

TEST_F(Puzzle34Test, AButtonMovesItsPairTogetherAndTheLastMoveSolves) {
    // The way to the answer is three Up and two Down. A goes 9 + 3 = 12, which wraps to 2; B goes
    // 9 + 3 - 2 = 10, which wraps to 0; C goes 0 - 2, which wraps to 8.
    Build(9, 9, 0);
    EXPECT_EQ(nums[0]->txtNum->text, "9") << "the start value is shown";
    Tap(up);
    EXPECT_EQ(Values(), (std::vector<int>{0, 0, 0})) << "9 up shows 0, on both counters";
    Tap(down);
    EXPECT_EQ(Values(), (std::vector<int>{0, 9, 9})) << "0 down shows 9";
    Tap(up);
    Tap(up);
    // A is already right, but B and C are one too high, so the lock must still be closed.
    EXPECT_EQ(Values(), (std::vector<int>{2, 1, 9}));
    EXPECT_FALSE(puzzle->UNLOCKED());
    Tap(down);
    EXPECT_EQ(Values(), (std::vector<int>{2, 0, 8}));
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_EQ(Count("touch"), 5);

    // The buttons still move the counters once solved; reset returns the start values.
    Tap(up);
    // The counters no longer show the answer, yet the puzzle stays solved: later moves do not take
    // the flag back.
    EXPECT_EQ(Values(), (std::vector<int>{3, 1, 8}));
    EXPECT_TRUE(puzzle->UNLOCKED());
    puzzle->ResetPuzzle();
    EXPECT_EQ(Values(), (std::vector<int>{9, 9, 0}));
}

// The room's picture of the lock repeats the figures its counters show, as they turn.
TEST_F(Puzzle34Test, ARoomsPictureOfTheCountersShowsWhatTheyShow) {
    Build(5, 7, 5);
    engine::Object* shown = World().CreateObject("Shown");
    auto* label = shown->AddComponent<engine::TextLabel>();
    // A text other than B's start value, so the 7 read below must have come from the mirror.
    label->text = "0";
    shown->AddComponent<MirroredText>()->txtSource = nums[1]->txtNum;
    harness->Step();
    EXPECT_EQ(label->text, "7");
    Tap(up);
    EXPECT_EQ(nums[1]->iVALUE(), 8);
    // The counter changes with the tap; the mirror is given a frame to copy the new text before it
    // is read.
    harness->Step();
    EXPECT_EQ(label->text, "8");
}

/// Buttons A, B in a group summing to 7 and C alone summing to 3.
class Puzzle551Test : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<Puzzle551>();
        puzzle->strPuzzleId = "P551";
        puzzle->auTouch = Clip("touch");
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            engine::Object* b = Piece(names[i], o, -2.f + 2.f * static_cast<float>(i), 0);
            Label(b);
            buttons[i] = b->AddComponent<Puzzle551_Button>();
            puzzle->LIST_BUTTON.emplace_back(buttons[i]);
        }
        // The groups carry the sums, while LIST_BUTTON above holds all three buttons, so a repeat
        // is noticed across groups too, as between A and C.
        Puzzle551::GroupButton ab;
        ab.LIST_BUTTON = {buttons[0], buttons[1]};
        ab.iFinalSum = 7;
        Puzzle551::GroupButton c;
        c.LIST_BUTTON = {buttons[2]};
        c.iFinalSum = 3;
        puzzle->LIST_GROUP = {ab, c};
        Start(puzzle);
    }
    void Press(int i, int times = 1) {
        for (int k = 0; k < times; ++k) Tap(buttons[i]->GetObject());
    }
    // Reads the mark from the text colour, taking a green part of exactly 0 as red.
    bool Red(int i) const { return buttons[i]->thisText->color.g == 0.f; }
    Puzzle551* puzzle = nullptr;
    Puzzle551_Button* buttons[3] = {};
};

TEST_F(Puzzle551Test, ButtonsCountZeroToNineThenStartAgainAtOne) {
    EXPECT_EQ(buttons[0]->thisText->text, "0");
    // Nine presses give 9, and the tenth gives 1. After leaving 0 a button runs in a circle of
    // nine values, so nine presses bring it back to where it was.
    Press(0, 9);
    EXPECT_EQ(buttons[0]->iVALUE(), 9);
    Press(0);
    EXPECT_EQ(buttons[0]->iVALUE(), 1) << "9 goes to 1, not 0";
    EXPECT_EQ(buttons[0]->thisText->text, "1");
    EXPECT_EQ(Count("touch"), 10);
}

TEST_F(Puzzle551Test, ARepeatStaysRedUntilItsButtonIsPressedAgain) {
    Press(0, 3);
    Press(2, 3);
    EXPECT_TRUE(Red(2)) << "pressed last onto A's 3";
    EXPECT_FALSE(Red(0)) << "only the pressed button is judged";
    Press(0, 2);
    EXPECT_TRUE(Red(2)) << "A moved away to 5, C keeps its mark";
    // C moves from 3 to 4, which no other button shows, so this press clears the mark.
    Press(2);
    EXPECT_FALSE(Red(2));
}

TEST_F(Puzzle551Test, SolvedOnlyWithEverySumAndNoRepeat) {
    // A 3 + B 4 = 7 but C at 3 repeats A: C is red and the puzzle waits.
    Press(0, 3);
    Press(1, 4);
    Press(2, 3);
    EXPECT_FALSE(puzzle->UNLOCKED());
    // A to 6 and B round to 1 (6 + 1 = 7); C pressed round to 3 again loses its mark.
    Press(0, 3);
    // Six presses take B through 5, 6, 7, 8, 9 and 1. On the way it meets A's 6, but it is judged
    // anew at the next press and ends unmarked.
    Press(1, 6);
    EXPECT_EQ(buttons[1]->iVALUE(), 1);
    EXPECT_FALSE(puzzle->UNLOCKED()) << "C still carries its red mark";
    // A full circle of nine presses: 4 to 9, then 1, 2, 3. C ends on the same 3, but A now shows
    // 6, so there is no repeat and the last condition is met.
    Press(2, 9);
    EXPECT_EQ(buttons[2]->iVALUE(), 3);
    EXPECT_FALSE(Red(2));
    EXPECT_TRUE(puzzle->UNLOCKED());

    // Solved: presses do nothing; reset zeroes the values.
    Press(0);
    EXPECT_EQ(buttons[0]->iVALUE(), 6);
    puzzle->ResetPuzzle();
    EXPECT_EQ(buttons[0]->iVALUE(), 0);
}

/// Two cards over faces A, B, C; the answer is C, A.
class PassCardTest : public PuzzleRoomFixture {
  protected:
    void SetUp() override {
        PuzzleRoomFixture::SetUp();
        for (const char* n : {"A", "B", "C"}) {
            faces.push_back(engine::SpriteAsset::Of(nullptr));  // faces are told apart by identity
            (void)n;
        }
        engine::Object* o = room->GetObject();
        puzzle = o->AddComponent<PassCard>();
        puzzle->strPuzzleId = "Cards";
        puzzle->auClickButton = Clip("click");
        // This order fixes the indices the tests use: A is 0, B is 1, C is 2. The answer below is
        // therefore 2 on card 0 and 0 on card 1.
        for (const auto& f : faces) puzzle->thisSpriteCardManager._list->push_back(f);
        puzzle->ListCorrectSprite = {faces[2], faces[0]};
        for (int i = 0; i < 2; ++i) {
            engine::Object* c =
                Piece("Card" + std::to_string(i), o, 2.f * static_cast<float>(i), 0);
            c->AddComponent<engine::SpriteRenderer>();
            cards.push_back(c);
            puzzle->ListCardButton.emplace_back(c);
        }
        engine::Object* uiObject = World().CreateObject("UI");
        uiObject->AddComponent<engine::Canvas>();
        ui = uiObject->AddComponent<TheUIManager>();
        // A plain Popup under the rating key is enough, as the tests only ask whether that key is
        // showing.
        game_test_support::AddPopup<Popup>(ui, TheUIManager::POP_UP::rate_us, "RateUs");
        Start(puzzle);
    }
    // Gives the place of the card's current face in the list; the tests take 0 or more as proof
    // that the face came from it.
    int Index(int card) const {
        return puzzle->thisSpriteCardManager.GetIndex(
            puzzle->FaceOf(static_cast<std::size_t>(card)));
    }
    PassCard* puzzle = nullptr;
    TheUIManager* ui = nullptr;
    std::vector<PassCard::Face> faces;
    std::vector<engine::Object*> cards;
};

// One deal in nine shows C, A: such a deal is dealt again, so the lock never opens at its first
// tap.
TEST_F(PassCardTest, ADealThatShowsTheAnswerIsDealtAgain) {
    // With one deal in nine showing the answer, the chance that 200 deals all miss it by luck is
    // (8/9) to the power 200, far below one in a billion.
    for (int i = 0; i < 200; ++i) {
        puzzle->OnStart();
        ASSERT_FALSE(puzzle->IsSolved()) << "deal " << i;
        ASSERT_GE(Index(0), 0);
        ASSERT_GE(Index(1), 0);
    }
}

TEST_F(PassCardTest, CardsCycleThroughTheFacesAndTheAnswerSolves) {
    EXPECT_FALSE(ui->IsShowing(TheUIManager::POP_UP::rate_us));
    EXPECT_GE(Index(0), 0) << "every card is dealt one of the faces";
    EXPECT_GE(Index(1), 0);
    // Card 0 goes round once: each tap the next face, C back to A.
    for (int k = 0; k < 3; ++k) {
        const int before = Index(0);
        puzzle->TurnCard(0);
        // The deal is random: if card 1 already shows A, card 0 solves the lock on reaching C, and
        // a solved lock turns no further.
        if (puzzle->UNLOCKED()) break;
        EXPECT_EQ(Index(0), (before + 1) % 3);
    }
    // Tap each card to its answer (through the pointer, on release).
    for (int card = 0; card < 2 && !puzzle->UNLOCKED(); ++card) {
        const int want = card == 0 ? 2 : 0;
        // The solved check also ends the loop, since taps on a solved lock change nothing and a
        // card short of its target would be tapped for ever.
        while (Index(card) != want && !puzzle->UNLOCKED())
            Tap(cards[static_cast<std::size_t>(card)]);
    }
    EXPECT_TRUE(puzzle->UNLOCKED());
    EXPECT_FALSE(ui->IsShowing(TheUIManager::POP_UP::rate_us)) << "not over the solved moment";
    harness->StepSeconds(RateUs::kAfterSolvedSeconds + 0.1);
    EXPECT_TRUE(ui->IsShowing(TheUIManager::POP_UP::rate_us)) << "solving asks for a rating";
    EXPECT_EQ(Index(0), 2);
    EXPECT_EQ(Index(1), 0);
    // The number of turns depends on the deal, so a lower bound is all that can be expected.
    EXPECT_GE(Count("click"), 1);

    // Solved: taps turn nothing.
    Tap(cards[0]);
    EXPECT_EQ(Index(0), 2);
}

}  // namespace
