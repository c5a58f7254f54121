#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "game/Check/BoardCheck.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

struct Found {
    std::string problems;
    std::string info;
};

Found CheckFixtures() {
    const auto dir = std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/game/Check/boards";
    Found r;
    r.problems = Joined(engine::ProblemLines(engine::ContentChecker::Run(dir)));
    r.info = Joined(engine::ProblemLines(BoardCheck::Information()));
    return r;
}

// The planted boards of tests/game/Check/boards, each named by its scene and object path.
TEST(BoardCheck, ReportsEachBrokenOrTrivialBoardWithItsPath) {
    const Found r = CheckFixtures();
    const char* expected[] = {
        // an upright post on a one-row board has nowhere to go
        "scenes/Sliding.json: object 'Stuck': cannot be solved from its start",
        // the post could move, but has no collider to take the drag
        "scenes/Sliding.json: object 'Untouchable': cannot be solved from its start",
        "scenes/Sliding.json: object 'Done': starts solved",
        // one level of a series walled in; the series as a whole then has no total
        "scenes/Sliding.json: object 'Series/Level2': cannot be solved from its start",
        "scenes/Grids.json: object 'Twice': its givens have more than one solution",
        "scenes/Grids.json: object 'Never': cannot be solved: the givens have no solution",
        // one button moves both counters, which can never show 1 and 2
        "scenes/Counters.json: object 'Apart': cannot be solved from its start",
        // a deck with a face twice: the face after the club is the heart again, so the spade is
        // only ever dealt
        "scenes/Cards.json: object 'Dealt': random start: 2 of 3 possible starts cannot be "
        "solved (one: cards showing sprites/Heart.json)",
        // the place rides the disc that carries the mark
        "scenes/Turns.json: object 'Riding': cannot be solved from its start",
        "scenes/Turns.json: object 'Far/Ring': cannot be solved: its mark comes no nearer than "
        "2.00 to its target",
        "scenes/Turns.json: object 'Short': cannot be solved: the plug comes no nearer than 2.00 "
        "to the socket within its drag limits",
        // a switch turned off leaves the order wholly, so the order never holds one twice
        "scenes/Orders.json: object 'Twice': cannot be solved from its start",
        // two answer lines of one length: the second is refused as the same line
        "scenes/Orders.json: object 'Alike': cannot be solved from its start",
        // a card of the answer without a collider is never marked
        "scenes/Orders.json: object 'Blank': cannot be solved from its start",
        // a self-sorting row whose object belongs off every slot
        "scenes/Orders.json: object 'Astray': cannot be solved from its start",
    };
    for (const char* line : expected)
        EXPECT_NE(r.problems.find(line), std::string::npos) << line << "\n" << r.problems;
    for (const char* fine : {"'Open'", "'Once'", "'Together'", "'Fair'", "'Series/Level1'",
                             "'Turning'", "'Ordered'", "'Figure'", "'Marks'", "'Row'"})
        EXPECT_EQ(r.problems.find(fine), std::string::npos) << fine << "\n" << r.problems;
    EXPECT_EQ(r.info.find("'Series':"), std::string::npos) << r.info;
}

TEST(BoardCheck, ListsTheFewestMovesOfEverySolvableBoard) {
    const Found r = CheckFixtures();
    const char* expected[] = {
        "scenes/Sliding.json: object 'Open': solvable in 2 drags at fewest",
        "scenes/Sliding.json: object 'Series/Level1': solvable in 1 drag at fewest",
        "scenes/Grids.json: object 'Once': solvable in 3 entries at fewest (its only solution)",
        "scenes/Counters.json: object 'Together': solvable in 3 presses at fewest",
        "scenes/Turns.json: object 'Turning': solvable in 1 turn at fewest",
        "scenes/Orders.json: object 'Ordered': solvable in 2 presses at fewest",
        "scenes/Orders.json: object 'Figure': solvable in 2 lines at fewest",
        "scenes/Orders.json: object 'Marks': solvable in 2 taps at fewest",
        "scenes/Orders.json: object 'Row': solvable in 1 drag at fewest",
        // the worst of the three deals needs two taps; the spade deal starts solved
        "scenes/Cards.json: object 'Fair': solvable from each of 3 random starts in at most 2 "
        "taps; 1 of them deals it solved, and is dealt again",
    };
    for (const char* line : expected)
        EXPECT_NE(r.info.find(line), std::string::npos) << line << "\n" << r.info;
}

// The played house of the fixtures (its Gameplay scene): a board under its class's floor is a
// warning, one with a floor of its own is not; a deal that can only show the answer is a
// problem, since dealing again never helps; the curve follows the fixture's demo walkthrough.
TEST(BoardCheck, ThePlayedHouseHasFloorsACurveAndNoDealThatIsAlwaysSolved) {
    const Found r = CheckFixtures();
    const std::string warnings = Joined(engine::ProblemLines(BoardCheck::Warnings()));
    EXPECT_NE(warnings.find("scenes/Gameplay.json: object 'Trivial': board under the floor of its "
                            "class (sliding): 1 drag, at least 12 wanted"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(warnings.find("'Kept'"), std::string::npos) << warnings;
    EXPECT_NE(r.problems.find("scenes/Gameplay.json: object 'AlwaysSolved': random start: every "
                              "one of 1 possible start deals it solved, so dealing again never "
                              "helps"),
              std::string::npos)
        << r.problems;
    const std::size_t first = r.info.find("object 'Kept': curve 1: 1 drag");
    const std::size_t second = r.info.find("object 'Trivial': curve 2: 1 drag");
    EXPECT_NE(first, std::string::npos) << r.info;
    EXPECT_NE(second, std::string::npos) << r.info;
    ASSERT_EQ(BoardCheck::Curve().size(), 2u);
    EXPECT_NE(BoardCurve::Svg(BoardCheck::Curve()).find("Trivial (drag)"), std::string::npos);
}

// The house's boards all hold (no problem at all), each with its fewest moves; the boards the
// house has long had are named.
TEST(BoardCheck, TheDemoHouseBoardsAreAllSolvable) {
    const auto problems =
        engine::ContentChecker::Run(std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content");
    const std::string info = Joined(engine::ProblemLines(BoardCheck::Information()));
    EXPECT_TRUE(problems.empty()) << Joined(engine::ProblemLines(problems));
    for (const char* board :
         {"Rooms/P16'", "Rooms/P22'", "Rooms/P43/Level1'", "Rooms/P43/Level2'", "Rooms/P43/Level3'",
          "Rooms/P34/Dials'", "Rooms/P37/Grid'", "Rooms/P551/Sums'"})
        EXPECT_NE(info.find(std::string("scenes/House.json: object '") + board + ": solvable in"),
                  std::string::npos)
            << board << "\n"
            << info;
}

}  // namespace
