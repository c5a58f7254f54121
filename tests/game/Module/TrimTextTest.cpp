/*
 * Checks from a table that TrimText::GetArrayString cuts a text at its asterisks, trims blanks,
 * tabs and line breaks off each piece and leaves out the empty ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Module/TrimText.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TrimTextTest, SplitsAtAsterisksDroppingEmptyPiecesAndTrimming) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // The third row splits into six pieces, of which only "Leading" and "trailing" are left after
    // trimming.
    for (const Case& c : {
             Case{"First line *  Second line\n*\t*  Third  ",
                  {"First line", "Second line", "Third"}},
             Case{"Before the first*after", {"Before the first", "after"}},
             Case{"*Leading\r\n* trailing ***  ", {"Leading", "trailing"}},
             Case{"One line, no asterisk", {"One line, no asterisk"}},
             Case{"a*b", {"a", "b"}},
             Case{"", {}},
             Case{" * \n *** ", {}},
             Case{"Keeps  inner   blanks * and\nnew lines",
                  {"Keeps  inner   blanks", "and\nnew lines"}},
         }) {
        EXPECT_EQ(TrimText::GetArrayString(c.text), c.lines) << '"' << c.text << '"';
    }
}

}  // namespace
