#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Walkthrough;

/// How the game is run.
struct FrontEndOptions {
    /// The game's screen in pixels (App's screen size, hence the device class). A window is
    /// scaled down to fit the desktop but keeps drawing at this size.
    int screenWidth = 2340;
    int screenHeight = 1080;
    /// No window: the virtual clock, headless audio, links recorded instead of opened.
    bool headless = false;
    /// Frames to run; below 0 runs until the window is closed (headless runs need a count).
    int frames = -1;
    /// The first scene (a registered builder or content/scenes/NAME.json).
    std::string scene;
    /// When set, the last frame is drawn by the software painter and written here as PNG.
    std::filesystem::path screenshot;
    /// Draws the debug overlay (frames per second, scene, OverlayLines).
    bool debug = false;
    /// Plays this walkthrough (headless as fast as it goes, in the window at a watchable pace);
    /// the run ends with it and fails when a step does not hold. `frames` then only caps it.
    std::shared_ptr<const Walkthrough> walkthrough;
};

/// Runs the game: headless on the virtual clock, or in an SDL window on the real clock with the
/// scene renderer drawing each frame, SDL audio and window input.
class FrontEnd {
  public:
    /// Exit codes of Run.
    static constexpr int kExitOk = 0;
    /// The scene, the screenshot or a walkthrough step failed.
    static constexpr int kExitFailed = 1;
    static constexpr int kExitNoDisplay = 3;  ///< a window was asked for and none can be opened

    /// Runs the game as `options` say and returns the exit code; problems are logged (and, for
    /// a missing display, written to standard error with the way out).
    static int Run(const FrontEndOptions& options);

    /// Reads "WIDTHxHEIGHT" (each 1..16384, 'x' or 'X'); false with the reason in `error`.
    static bool ParseScreenSize(std::string_view text, int& width, int& height, std::string& error);
    /// The window size for a `width` x `height` screen on a desktop whose usable area is
    /// `desktopWidth` x `desktopHeight`: the screen itself when it fits, else scaled down
    /// (aspect kept) to fit with a margin. A desktop size of 0 means unknown (no scaling).
    static void FitToDesktop(int width, int height, int desktopWidth, int desktopHeight,
                             int& windowWidth, int& windowHeight);
};

}  // namespace engine
