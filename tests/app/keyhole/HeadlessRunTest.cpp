#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/media/PixelBuffer.h"
#include "engine/storage/DataFolderLock.h"
#include "support/ScratchFolder.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the built game with fixed arguments (no user input reaches the shell). `prefix` goes
// before the program (environment changes, xvfb-run).
RunResult RunKeyhole(const std::string& args, const std::string& prefix = "") {
    std::string command = prefix + std::string(KEYHOLE_BIN_DIR) + "/keyhole " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool Has(const RunResult& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

bool Near(engine::Rgba a, engine::Rgba b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Screen pixel (origin bottom-left) of a picture in image order.
engine::Rgba PixelAt(const engine::PixelBuffer& picture, int x, int y) {
    return picture.At(x, picture.Height() - 1 - y);
}

// Pixels near `colour` in the screen rectangle [x0, x1) x [y0, y1).
int CountNear(const engine::PixelBuffer& picture, engine::Rgba color, int x0, int y0, int x1,
              int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(PixelAt(picture, x, y), color, 40)) ++n;
    return n;
}

// Colours of the front end's test scene.
constexpr engine::Rgba kBackground{20, 26, 46, 255};
constexpr engine::Rgba kKeyRed{230, 30, 30, 255};
constexpr engine::Rgba kLabelGreen{51, 230, 77, 255};
constexpr engine::Rgba kPopupYellow{255, 209, 51, 255};

// Where the test scene puts things on a W x H screen (app/keyhole/FrontEndTestScene.h) and that
// they are drawn there: the key in the upper left quarter, the label in the lower right, the popup
// in the middle, the overlay's band in the top-left corner when asked for.
void ExpectTestScene(const engine::PixelBuffer& frame, int w, int h, bool overlay) {
    ASSERT_EQ(frame.Width(), w);
    ASSERT_EQ(frame.Height(), h);
    EXPECT_TRUE(Near(PixelAt(frame, w / 4, h * 7 / 10), kKeyRed));
    EXPECT_TRUE(Near(PixelAt(frame, w - 4, h / 2), kBackground));
    // The label's letters: many green pixels around its anchor, none far from it.
    EXPECT_GT(CountNear(frame, kLabelGreen, w * 3 / 4 - 150, h * 15 / 100 - 30, w * 3 / 4 + 150,
                        h * 15 / 100 + 30),
              200);
    EXPECT_EQ(CountNear(frame, kLabelGreen, 0, h / 2, w, h), 0);
    EXPECT_TRUE(Near(PixelAt(frame, w * 34 / 100, h / 2), kPopupYellow));
    EXPECT_TRUE(Near(PixelAt(frame, w * 66 / 100, h / 2), kPopupYellow));
    EXPECT_FALSE(Near(PixelAt(frame, w * 30 / 100, h / 2), kPopupYellow));
    const engine::Rgba corner = PixelAt(frame, 4, h - 4);
    if (overlay)
        EXPECT_LT(corner.r + corner.g + corner.b, kBackground.r + kBackground.g + kBackground.b);
    else
        EXPECT_TRUE(Near(corner, kBackground));
}

TEST(HeadlessRunTest, RunsTheRequestedFramesOfTheStartScene) {
    RunResult run = RunKeyhole("--headless --frames 5 --seed 7 --scene Boot");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "[0] I: Boot scene ready")) << run.output;
    EXPECT_TRUE(Has(run, "[5] I: keyhole: ran 5 frames of 'Boot'")) << run.output;
}

// The exit line names the scene running when the game ended, not only the one it started in.
TEST(HeadlessRunTest, TheExitLineNamesTheSceneRunningAtTheEnd) {
    testing_support::ScratchFolder scratch;
    const std::filesystem::path file = scratch.Path() / "ToIntro.json";
    {
        std::ofstream out(file);
        out << R"({"scene": "MainMenu", "fresh": true, "steps": [
            {"wait": 0.5}, {"click": "MenuCanvas/Play"},
            {"until": {"shown": "StartingPopup/Dimmer/Panel/NewGame"}, "timeout": 2},
            {"click": "StartingPopup/Dimmer/Panel/NewGame"},
            {"until": {"scene": "Intro"}, "timeout": 5}]})";
    }
    RunResult run = RunKeyhole("--headless --walkthrough " + file.string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "frames of 'Intro' (started in 'MainMenu')")) << run.output;
}

TEST(HeadlessRunTest, StartsAtTheMenuOrTheRichestTestSceneWhenNoneIsNamed) {
    testing_support::ScratchFolder scratch;  // the test scenes may save a player record
    RunResult run = RunKeyhole("--headless --frames 2 --data-dir " + scratch.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const bool menu = Has(run, "ran 2 frames of 'MainMenu'");
    const bool house = Has(run, "ran 2 frames of 'TestHouse'");
    const bool popups = Has(run, "ran 2 frames of 'TestPopupsPlay'");
    const bool own = Has(run, "ran 2 frames of 'FrontEndTest'");
    EXPECT_TRUE(menu || house || popups || own) << run.output;
}

TEST(HeadlessRunTest, DebugRunLogsTheOverlayWithTheGameLinesThatApply) {
    testing_support::ScratchFolder scratch;
    RunResult own = RunKeyhole("--headless --frames 3 --debug --scene FrontEndTest");
    EXPECT_EQ(own.exitCode, 0) << own.output;
    EXPECT_TRUE(Has(own, "overlay: fps: 60")) << own.output;
    EXPECT_TRUE(Has(own, "overlay: scene: FrontEndTest")) << own.output;
    EXPECT_FALSE(Has(own, "overlay: popups")) << own.output;  // no UI manager in that scene

    RunResult popups =
        RunKeyhole("--headless --frames 3 --debug --scene TestPopupsPlay --data-dir " +
                   scratch.Path().string());
    if (Has(popups, "cannot load scene 'TestPopupsPlay'")) GTEST_SKIP() << "no TestPopups content";
    EXPECT_EQ(popups.exitCode, 0) << popups.output;
    EXPECT_TRUE(Has(popups, "overlay: popups: (none)")) << popups.output;
    EXPECT_FALSE(Has(popups, "overlay: room")) << popups.output;  // no room manager there
}

TEST(HeadlessRunTest, BadRunsFailClearly) {
    struct Case {
        std::string args;
        std::string prefix;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"--headless --scene NoSuchScene", "", 1, "NoSuchScene"},
        {"--headless --screen 12x", "", 2, "--screen: screen size '12x' is not WIDTHxHEIGHT"},
        {"--headless --screen 0x100", "", 2, "is not WIDTHxHEIGHT"},
        {"--headless --screenshot /nonexistent-folder/x.png --scene Boot --frames 1", "", 1,
         "cannot write the screenshot"},
        // Every bad option or argument: exit 2 and one line naming it and what it accepts.
        {"--headless --bogus", "", 2, "keyhole: unknown option '--bogus'"},
        {"--headless extra", "", 2, "keyhole: unexpected argument 'extra'"},
        {"--headless --frames abc", "", 2, "--frames: 'abc' is not a whole number of 0 or more"},
        {"--headless --frames -3", "", 2, "--frames: '-3' is not a whole number"},
        {"--headless --frames 1e3", "", 2, "--frames: '1e3' is not a whole number"},
        {"--headless --seed abc", "", 2, "--seed: 'abc' is not a whole number"},
        {"--headless --seed -1", "", 2, "--seed: '-1' is not a whole number"},
        {"--headless --frames 1 --frames 2", "", 2, "--frames given more than once"},
        {"--headless --scene Boot --scene Boot", "", 2, "--scene given more than once"},
        {"--headless --frames", "", 2, "--frames needs a whole number of 0 or more"},
        {"--headless --screenshot shot.bmp", "", 2,
         "--screenshot: 'shot.bmp' must end in .png, .jpg or .jpeg"},
        {"--headless --services /nonexistent.json", "", 2, "keyhole: --services: "},
        // No display and no --headless: the reason and the way out, not a window into nothing.
        {"--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", 3,
         "Run with --headless"},
    };
    for (const Case& c : cases) {
        RunResult run = RunKeyhole(c.args, c.prefix);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_TRUE(Has(run, c.message)) << c.args << "\n" << run.output;
        if (c.exitCode == 2) {
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        }
    }
}

// Every scene a user can start shows something: the content sample draws its hall, door and lamps.
TEST(HeadlessRunTest, TheDemoSceneIsNotABlackScreen) {
    testing_support::ScratchFolder scratch;
    const std::filesystem::path shot = scratch.Path() / "demo.png";
    RunResult run = RunKeyhole("--headless --frames 2 --scene Demo --data-dir " +
                               scratch.Path().string() + " --screenshot " + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::PixelBufferResult picture = engine::PixelBuffer::LoadFile(shot);
    ASSERT_TRUE(picture.Ok()) << picture.error;
    const int w = picture.pixels.Width();
    const int h = picture.pixels.Height();
    EXPECT_GT(CountNear(picture.pixels, engine::Rgba{75, 63, 92, 255}, 0, 0, w, h), w * h / 2);
    EXPECT_GT(CountNear(picture.pixels, engine::Rgba{122, 78, 45, 255}, 0, 0, w, h), 20000);
    EXPECT_GT(CountNear(picture.pixels, engine::Rgba{232, 195, 106, 255}, 0, 0, w, h), 4000);
}

TEST(HeadlessRunTest, ScreenshotIsWrittenInTheFormatItsNameAsks) {
    testing_support::ScratchFolder scratch;
    const std::filesystem::path shot = scratch.Path() / "shot.jpg";
    RunResult run = RunKeyhole("--headless --frames 1 --scene Boot --screenshot " + shot.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(scratch.Read("shot.jpg").substr(0, 3), "\xFF\xD8\xFF");
}

// One line at start says a save will not be possible, instead of silence until the first save.
TEST(HeadlessRunTest, ADataFolderThatCannotBeWrittenIsReportedOnceAtStart) {
    testing_support::ScratchFolder scratch;
    scratch.Write("file", "not a folder");
    RunResult run = RunKeyhole("--headless --frames 2 --scene Boot --data-dir " +
                               (scratch.Path() / "file" / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::size_t warnings = 0;
    for (std::size_t at = run.output.find("] W: "); at != std::string::npos;
         at = run.output.find("] W: ", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << run.output;
    EXPECT_TRUE(Has(run, "cannot be created")) << run.output;
}

// A second game on the same data folder says so at start and writes nothing there.
TEST(HeadlessRunTest, ASecondGameOnTheDataFolderSaysSoAndWritesNothing) {
    testing_support::ScratchFolder scratch;
    engine::DataFolderLock first(scratch.Path());
    std::string message;
    ASSERT_EQ(first.Acquire(message), engine::DataFolderLock::Status::Held) << message;
    RunResult run = RunKeyhole("--headless --frames 120 --data-dir " + scratch.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "is in use by another Keyhole process")) << run.output;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Path()))
        EXPECT_FALSE(entry.is_regular_file() && entry.path().filename() != "keyhole.lock")
            << entry.path();
}

TEST(HeadlessRunTest, ScreenshotShowsSpriteLabelAndPopupWhereTheSceneHasThem) {
    testing_support::ScratchFolder scratch;
    struct Case {
        int w, h;
        bool debug;
    };
    // The default phone shape and a tablet shape: placement follows the screen.
    for (const Case c : {Case{1170, 540, false}, Case{1024, 768, true}}) {
        const auto path = scratch.Path() / ("shot" + std::to_string(c.w) + ".png");
        RunResult run =
            RunKeyhole("--headless --frames 3 --scene FrontEndTest --screen " +
                           std::to_string(c.w) + "x" + std::to_string(c.h) +
                           (c.debug ? " --debug" : "") + " --screenshot " + path.string(),
                       "env -u DISPLAY ");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(Has(run, "screenshot written to")) << run.output;
        engine::PixelBufferResult loaded = engine::PixelBuffer::LoadFile(path);
        ASSERT_TRUE(loaded.pixels.Width() > 0) << "no picture at " << path;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ExpectTestScene(loaded.pixels, c.w, c.h, c.debug);
    }
}

TEST(WindowRunTest, RunsTheWindowOnSdlsDummyDriverWhenAskedFor) {
    // No display and no GL: the whole window path, with the picture read back from the window.
    testing_support::ScratchFolder scratch;
    const auto path = scratch.Path() / "dummy.png";
    RunResult run = RunKeyhole(
        "--scene FrontEndTest --frames 20 --screen 1024x768 --screenshot " + path.string(),
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "showing a 1024x768 screen (dummy)")) << run.output;
    engine::PixelBufferResult loaded = engine::PixelBuffer::LoadFile(path);
    ASSERT_TRUE(loaded.pixels.Width() > 0) << "no picture at " << path;
    ExpectTestScene(loaded.pixels, 1024, 768, false);
}

TEST(WindowRunTest, RunsHundredsOfFramesInAWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    testing_support::ScratchFolder scratch;
    const auto path = scratch.Path() / "window.png";
    RunResult run = RunKeyhole(
        "--scene FrontEndTest --frames 300 --debug --screen 1170x540 "
        "--screenshot " +
            path.string(),
        // The X and GL client libraries keep allocations to the end (dbus, unloaded drivers):
        // leak checks of the window path stay with the dummy-driver run.
        "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
        "xvfb-run -a -s '-screen 0 1280x800x24' ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "showing a 1170x540 screen (x11)")) << run.output;
    EXPECT_TRUE(Has(run, "ran 300 frames of 'FrontEndTest' in the window")) << run.output;
    EXPECT_FALSE(Has(run, "no audio device")) << run.output;
    engine::PixelBufferResult loaded = engine::PixelBuffer::LoadFile(path);
    ASSERT_TRUE(loaded.pixels.Width() > 0) << "no picture at " << path;
    ExpectTestScene(loaded.pixels, 1170, 540, true);
}

}  // namespace
