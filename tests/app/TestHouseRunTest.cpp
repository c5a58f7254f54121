#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/media/PixelBuffer.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built game headless on a scratch data folder, without a shell.
GameRun RunKeyhole(const testing_support::ScratchFolder& scratch, std::vector<std::string> args) {
    args.insert(args.begin(), {std::string(KEYHOLE_BIN_DIR) + "/keyhole", "--headless",
                               "--data-dir", (scratch.Path() / "data").string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = (scratch.Path() / "out.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    GameRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = scratch.Read("out.txt");
    return run;
}

// Log lines of level W or E ("[frame] W: text").
std::vector<std::string> Problems(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find("] W: ") != std::string::npos || line.find("] E: ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Screen pixels (origin bottom-left) in [x0, x1) x [y0, y1) within 40 of `colour` per channel.
int CountNear(const engine::PixelBuffer& picture, engine::Rgba color, int x0, int y0, int x1,
              int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Rgba p = picture.At(x, picture.Height() - 1 - y);
            if (std::abs(p.r - color.r) <= 40 && std::abs(p.g - color.g) <= 40 &&
                std::abs(p.b - color.b) <= 40)
                ++n;
        }
    return n;
}

// The share of `sprite`'s opaque pixels found in `picture` with its top-left corner at (x, y)
// in image rows, within 12 per channel, at the best offset of a pixel either way.
double BestMatch(const engine::PixelBuffer& picture, const engine::PixelBuffer& sprite, int x,
                 int y) {
    double best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int opaque = 0, same = 0;
            for (int sy = 0; sy < sprite.Height(); ++sy)
                for (int sx = 0; sx < sprite.Width(); ++sx) {
                    const engine::Rgba s = sprite.At(sx, sy);
                    const int px = x + dx + sx, py = y + dy + sy;
                    if (s.a < 255 || px < 0 || py < 0 || px >= picture.Width() ||
                        py >= picture.Height())
                        continue;
                    ++opaque;
                    const engine::Rgba p = picture.At(px, py);
                    if (std::abs(p.r - s.r) <= 12 && std::abs(p.g - s.g) <= 12 &&
                        std::abs(p.b - s.b) <= 12)
                        ++same;
                }
            if (opaque > 0) best = std::max(best, static_cast<double>(same) / opaque);
        }
    return best;
}

// The game starts at its menu; the test house runs clean, twice on the same data folder (a new
// record, then the saved one); its hall is drawn with the chest and the key where they stand.
// Every room of the house has its hint manager, all on one object that is always active: a hint
// bought in the hall is still one analytics event.
TEST(TestHouseRunTest, AHintBoughtInTheHouseIsOneEvent) {
    testing_support::ScratchFolder scratch;
    const auto walkthrough = scratch.Write("Hint.json", R"({"scene": "Gameplay",
        "screen": [2340, 1080], "fresh": true, "steps": [
        {"wait": 1}, {"expect": {"room": "Hall", "popup": "none", "coins": 8}},
        {"click": "GameplayCanvas/Hint"}, {"until": {"popup": "hint"}, "timeout": 2},
        {"click": "UI/Hint/Panel/Buy"}, {"until": {"coins": 4}, "timeout": 2},
        {"wait": 0.5}]})");
    const GameRun run = RunKeyhole(scratch, {"--walkthrough", walkthrough.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int events = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Path()))
        if (entry.path().filename() == "analytics.jsonl") {
            std::istringstream in(
                scratch.Read(std::filesystem::relative(entry.path(), scratch.Path()).string()));
            for (std::string line; std::getline(in, line);)
                if (line.find("\"watch_hint\"") != std::string::npos) ++events;
        }
    EXPECT_EQ(events, 1);
}

TEST(TestHouseRunTest, DefaultStartIsTheMenuAndTheHouseRunsCleanAndDrawsTheHall) {
    testing_support::ScratchFolder menuFolder;
    GameRun menu = RunKeyhole(menuFolder, {"--frames", "10"});
    ASSERT_EQ(menu.exitCode, 0) << menu.output;
    EXPECT_NE(menu.output.find("ran 10 frames of 'MainMenu'"), std::string::npos) << menu.output;
    EXPECT_EQ(Problems(menu.output), std::vector<std::string>{}) << menu.output;

    testing_support::ScratchFolder scratch;
    const auto shot = scratch.Path() / "hall.png";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameRun run = RunKeyhole(
            scratch, {"--scene", "TestHouse", "--frames", "90", "--screenshot", shot.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("ran 90 frames of 'TestHouse'"), std::string::npos) << run.output;
        EXPECT_EQ(Problems(run.output), std::vector<std::string>{}) << run.output;
    }

    engine::PixelBufferResult loaded = engine::PixelBuffer::LoadFile(shot);
    ASSERT_EQ(loaded.pixels.Width(), 2340) << "no picture at " << shot;
    // The default 2340 x 1080 screen shows 108 px a unit around the hall's camera (near x = 0):
    // the chest (2.8 x 1.8 units at (0, -1.5)) below the middle, the key at (-4, 1.5) up left.
    // The chest is its baked picture, drawn 1:1 with its middle at (1299.6, 378) from the
    // bottom-left (the room view rests at x = -1.2).
    engine::PixelBufferResult chest = engine::PixelBuffer::LoadFile(
        std::filesystem::path(KEYHOLE_BAKED_DIR) / "art/objects/HallChest.png");
    ASSERT_TRUE(chest.Ok()) << chest.error;
    EXPECT_GT(BestMatch(loaded.pixels, chest.pixels, 1149, 1080 - 378 - 97), 0.9);
    // The key (1.2 x 0.6 units at (-4, 1.5)): its baked picture, drawn 1:1 up left of the chest.
    engine::PixelBufferResult key = engine::PixelBuffer::LoadFile(
        std::filesystem::path(KEYHOLE_BAKED_DIR) / "art/items/KeyInRoom.png");
    ASSERT_TRUE(key.Ok()) << key.error;
    EXPECT_GT(BestMatch(loaded.pixels, key.pixels, 803, 1080 - 702 - 32), 0.9);
    // The papered wall in the night's blue-grey, not a black screen.
    const engine::Rgba wall{45, 45, 62, 255};
    EXPECT_GT(CountNear(loaded.pixels, wall, 0, 850, 1500, 1080), 250000);
}

}  // namespace
