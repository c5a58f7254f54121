#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the built game with fixed arguments (no user input reaches the shell).
RunResult RunKeyhole(const std::string& args) {
    std::string command = std::string(KEYHOLE_BIN_DIR) + "/keyhole " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(HeadlessRunTest, RunsTheRequestedFramesOfTheStartScene) {
    RunResult run = RunKeyhole("--headless --frames 5 --seed 7");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[0] I: Boot scene ready"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[5] I: keyhole: ran 5 frames of 'Boot'"), std::string::npos)
        << run.output;
}

TEST(HeadlessRunTest, UnknownSceneAndMissingFrontEndFailClearly) {
    RunResult unknown = RunKeyhole("--headless --scene NoSuchScene");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("NoSuchScene"), std::string::npos);
    RunResult windowed = RunKeyhole("--frames 1");
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.output.find("window front end is not available"), std::string::npos);
}

}  // namespace
