#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::ScratchFolder;

ProgramRun Keyhole(const ScratchFolder& scratch, std::vector<std::string> args) {
    // The list is taken by value, so putting the flag in front leaves the caller's arguments as
    // they were.
    args.insert(args.begin(), "--headless");
    return testing_support::RunProgram("keyhole", args, scratch.Path().string());
}

// Picks up the key in the test house's hall.
constexpr const char* kTakeKey = R"({"scene": "TestHouse", "fresh": true, "steps": [
    {"wait": 1}, {"tap": "Rooms/Hall/Key"}, {"until": {"collected": ["Key"]}, "timeout": 2}]})";

TEST(WalkthroughRunTest, AStepThatMissesEndsTheRunWithOneLineNamingIt) {
    ScratchFolder scratch;
    const fs::path file = scratch.Write("miss.json", R"({"scene": "TestHouse", "fresh": true,
        "steps": [{"wait": 1}, {"tap": "Rooms/Hall/Key"}, {"expect": {"coins": 99}}]})");
    // Steps count from 1, so the failing expect is step 3. The whole output is compared: the step
    // is echoed as compact JSON without the file's spaces, and the 8 coins depend on the test
    // house's content.
    ProgramRun run = Keyhole(scratch, {"--walkthrough", file.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out,
              file.string() +
                  R"(: step 3 {"expect":{"coins":99}}: expected "coins": 99, but coins are 8)"
                  "\n");
}

// An open popup catches taps: a tap at an object behind it fails and names what covers it.
TEST(WalkthroughRunTest, ATapCoveredByAnOpenPopupFails) {
    ScratchFolder scratch;
    const fs::path file = scratch.Write("covered.json", R"({"scene": "TestHouse", "fresh": true,
        "steps": [{"wait": 1}, {"click": "GameplayCanvas/Setting"},
                  {"until": {"popup": "setting"}, "timeout": 2}, {"wait": 0.5},
                  {"tap": "Rooms/Hall/Key"}]})");
    ProgramRun run = Keyhole(scratch, {"--walkthrough", file.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string step = file.string() + R"(: step 5 {"tap":"Rooms/Hall/Key"}: )";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It leaves open which part of the popup covers the key; the newline count below then limits
    // the open tail to one line.
    EXPECT_EQ(run.out.rfind(step + "Rooms/Hall/Key is covered by UI 'UI/Setting/", 0), 0u)
        << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

// A malformed walkthrough is a content problem, from the game and from keyhole-check alike; a
// walkthrough naming a scene the content lacks is one for keyhole-check.
TEST(WalkthroughRunTest, AMalformedFileIsReportedLikeAnyContentProblem) {
    ScratchFolder content;
    // Tiny exists so that the number given to tap is the only thing wrong in bad.json.
    content.Write("scenes/Tiny.json", R"({"objects": [{"name": "Cam"}]})");
    const fs::path bad =
        content.Write("walkthroughs/bad.json", R"({"scene": "Tiny", "steps": [{"tap": 3}]})");
    content.Write("walkthroughs/lost.json", R"({"scene": "Nowhere", "steps": [{"wait": 1}]})");
    const std::string badLine =
        "walkthroughs/bad.json: field 'step 1.tap': must be an object path (a non-empty text), "
        "not an integer\n";
    ScratchFolder scratch;
    ProgramRun game =
        Keyhole(scratch, {"--content", content.Path().string(), "--walkthrough", "bad"});
    EXPECT_EQ(game.exitCode, 1);
    // The game names the file by its full path and the checker by its path inside the content
    // folder. Cutting at the first colon drops "walkthroughs/bad.json" and keeps ": field 'step
    // 1.tap'..." for both.
    EXPECT_EQ(game.out, bad.string() + badLine.substr(badLine.find(':')));
    ProgramRun check = testing_support::RunProgram(
        "keyhole-check", {"--content", content.Path().string()}, scratch.Path().string());
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.out, badLine +
                             "walkthroughs/lost.json: field 'scene': no scene 'Nowhere' in "
                             "scenes/\n");
}

// Without --data-dir a fresh walkthrough plays in a temporary folder it removes; with one, the
// folder must hold no save, and a later walkthrough that is not fresh continues that game.
TEST(WalkthroughRunTest, FreshNeverTouchesAPlayersSaveAndLaterOnesContinueTheGame) {
    ScratchFolder scratch;
    const fs::path take = scratch.Write("take.json", kTakeKey);
    const fs::path temp = scratch.Path() / "tmp";
    fs::create_directories(temp);
    // The child process inherits this variable. It is unset right after the run so that the later
    // runs do not inherit it too.
    setenv("TMPDIR", temp.c_str(), 1);
    ProgramRun own = Keyhole(scratch, {"--walkthrough", take.string()});
    unsetenv("TMPDIR");
    EXPECT_EQ(own.exitCode, 0) << own.out << own.err;
    EXPECT_TRUE(fs::is_empty(temp));

    const std::string data = (scratch.Path() / "data").string();
    ASSERT_EQ(Keyhole(scratch, {"--walkthrough", take.string(), "--data-dir", data}).exitCode, 0);
    const fs::path save = fs::path(data) / "persistent" / "playerdata1";
    ASSERT_TRUE(fs::exists(save));
    // Time and size are noted before the refused run, so the comparison after it shows the save
    // was left alone.
    const auto written = fs::last_write_time(save);
    const auto size = fs::file_size(save);

    ProgramRun again = Keyhole(scratch, {"--walkthrough", take.string(), "--data-dir", data});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_NE(again.err.find("holds a save, which a walkthrough never deletes"), std::string::npos)
        << again.err;
    EXPECT_EQ(fs::last_write_time(save), written);
    EXPECT_EQ(fs::file_size(save), size);

    // This file does not tap the key, so finding it collected at the start can only come from the
    // save.
    const fs::path later = scratch.Write("later.json", R"({"scene": "TestHouse", "steps": [
        {"wait": 1}, {"expect": {"collected": ["Key"]}}, {"tap": "Rooms/Hall/Gear"},
        {"until": {"collected": ["Key", "Gear"]}, "timeout": 2}]})");
    ProgramRun continued = Keyhole(scratch, {"--walkthrough", later.string(), "--data-dir", data});
    EXPECT_EQ(continued.exitCode, 0) << continued.out;
    ProgramRun unchosen = Keyhole(scratch, {"--walkthrough", later.string()});
    EXPECT_EQ(unchosen.exitCode, 2);
    EXPECT_NE(unchosen.err.find("plays on a saved game: give that game's folder with --data-dir"),
              std::string::npos)
        << unchosen.err;
}

// --content points the game and its walkthroughs (by name) at another folder.
TEST(WalkthroughRunTest, ContentFolderServesTheSceneAndTheWalkthrough) {
    ScratchFolder content;
    content.Write("scenes/Tiny.json", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "isMain": true}]},
        {"name": "Box", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]})");
    content.Write("walkthroughs/tiny.json",
                  R"({"scene": "Tiny", "fresh": true, "screen": [400, 300],
        "steps": [{"tap": "Box"}, {"expect": {"scene": "Tiny"}}, {"swipe": "Left"},
                  {"key": "back"}]})");
    ScratchFolder scratch;
    ProgramRun run =
        Keyhole(scratch, {"--content", content.Path().string(), "--walkthrough", "tiny"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("all 4 steps hold"), std::string::npos);

    // A continuation's name holds a dot; it is still a name, not a file with an extension.
    content.Write("walkthroughs/tiny.01Box.json",
                  R"({"scene": "Tiny", "fresh": true, "screen": [400, 300],
        "steps": [{"tap": "Box"}]})");
    ProgramRun dotted =
        Keyhole(scratch, {"--content", content.Path().string(), "--walkthrough", "tiny.01Box"});
    EXPECT_EQ(dotted.exitCode, 0) << dotted.out << dotted.err;
    EXPECT_NE(dotted.err.find("all 1 steps hold"), std::string::npos) << dotted.err;
}

}  // namespace
