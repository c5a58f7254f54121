/*
 * Runs the built programs through the shell with faulty arguments and checks how each refuses
 * them. A table holds the cases, and a single loop runs them and checks the exit code and the
 * error text.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// `args` is pasted unquoted, so the shell splits it: "a b" arrives as two arguments. `message` is
// the expected start of the error line, not all of it.
struct Refusal {
    std::string program;
    std::string args;
    std::string message;
};

// Every program under app/ refuses a bad option or argument the same way: exit 2 and one line
// on standard error naming it. (keyhole's and keyhole-save's own cases sit with their tests.)
TEST(CommandLineTest, EveryProgramRefusesBadUsageWithExitTwoAndOneLine) {
    const Refusal cases[] = {
        {"keyhole-check", "--bogus", "keyhole-check: unknown option '--bogus'"},
        {"keyhole-check", "a b", "keyhole-check: unexpected argument 'b'"},
        {"keyhole-gallery", "--bogus", "keyhole-gallery: unknown option '--bogus'"},
        {"keyhole-gallery", "extra", "keyhole-gallery: unexpected argument 'extra'"},
        {"keyhole-gallery", "--out a --out b", "keyhole-gallery: --out given more than once"},
        {"keyhole-gallery", "--scene", "keyhole-gallery: --scene needs a scene name"},
        {"keyhole-save", "--data-dir", "keyhole-save: --data-dir needs a folder"},
        {"keyhole-voices", "", "keyhole-voices: --content is required"},
        {"keyhole-voices", "--content", "keyhole-voices: --content needs a content folder"},
        {"keyhole-voices", "--content a --content b",
         "keyhole-voices: --content given more than once"},
        {"keyhole-voices", "--content a extra", "keyhole-voices: unexpected argument 'extra'"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.program + " " + c.args);
        // The order of the redirections matters: standard error is first sent to the pipe, then
        // standard output is discarded. Swapped, both would be discarded.
        const std::string command =
            std::string(KEYHOLE_BIN_DIR) + "/" + c.program + " " + c.args + " 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string err;
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) err += buffer.data();
        const int status = pclose(pipe);
        // A program ended by a signal has no exit status and counts as -1, so a crash fails the
        // test.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << err;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        // The first newline must be the last character, which means exactly one line. Empty output
        // would pass this test by wrap-around, but the prefix check above already fails it.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    }
}

}  // namespace
