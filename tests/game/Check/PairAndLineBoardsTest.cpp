/*
 * Runs the content checker over the planted boards folder and searches its output for the exact
 * lines about the pair and line boards. Boards that cannot be solved must show up among the
 * problems, solvable ones in the board information with their fewest moves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentChecker.h"
#include "game/Check/BoardCheck.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// scenes/Choices.json of the planted boards: pairs of cards and star figures.
TEST(PairAndLineBoards, AnUnpairedCardAndTwoAnswerLinesOfOneLengthCannotBeSolved) {
    const auto dir = std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/game/Check/boards";
    const std::string problems = Joined(engine::ProblemLines(engine::ContentChecker::Run(dir)));
    // Information() takes no folder, so it is read after the run over this one.
    const std::string info = Joined(engine::ProblemLines(BoardCheck::Information()));
    for (const char* line :
         {"scenes/Choices.json: object 'Unpaired': cannot be solved from its start",
          "scenes/Choices.json: object 'SameLength': cannot be solved from its start"})
        EXPECT_NE(problems.find(line), std::string::npos) << line << "\n" << problems;
    for (const char* line : {"scenes/Choices.json: object 'Pairs': solvable in 2 pairs at fewest",
                             "scenes/Choices.json: object 'Triangle': solvable in 3 lines at "
                             "fewest"})
        EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
    // The quotes are part of the search, so a longer name or path that merely contains Pairs does
    // not match.
    for (const char* fine : {"'Pairs'", "'Triangle'"})
        EXPECT_EQ(problems.find(fine), std::string::npos) << fine << "\n" << problems;
}

}  // namespace
