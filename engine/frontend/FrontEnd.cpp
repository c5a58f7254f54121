#include "engine/frontend/FrontEnd.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/frontend/AdCardView.h"
#include "engine/frontend/DebugOverlay.h"
#include "engine/frontend/DisplayArea.h"
#include "engine/frontend/Walkthrough.h"
#include "engine/frontend/WalkthroughRunner.h"
#include "engine/frontend/WindowInput.h"
#include "engine/frontend/WindowLoop.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/SdlAudio.h"
#include "engine/net/Http.h"
#include "engine/net/ServiceWorker.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Window.h"
#include "engine/services/AdScreen.h"
#include "engine/services/App.h"
#include "engine/storage/Settings.h"

namespace engine {

namespace {

constexpr int kMaxScreenSide = 16384;
// The window front end aims for this rate unless the game sets another; without vsync (software
// renderer, virtual displays) it would otherwise spin a core.
constexpr int kDefaultFrameRate = 60;
// The setting naming the texture cache's budget in megabytes.
constexpr const char* kTextureMemorySetting = "textureMemoryMB";

bool ParseSide(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && value >= 1 && value <= kMaxScreenSide;
}

bool SavePicture(const PixelBuffer& picture, const std::filesystem::path& path) {
    const SaveResult saved = Screenshot::Save(picture, path);
    if (!saved) {
        Log::Error("keyhole: cannot write the screenshot: " + saved.error);
        return false;
    }
    Log::Info("keyhole: screenshot written to " + path.string());
    return true;
}

// The last frame drawn by the software painter, with the overlay when shown, written as the
// file name asks (PNG or JPEG).
bool WriteScreenshot(const World& world, const FrontEndOptions& options,
                     const DebugOverlay* overlay) {
    PainterResult made = Painter::CreateHeadless(options.screenWidth, options.screenHeight);
    if (!made) {
        Log::Error("keyhole: cannot draw the screenshot: " + made.error);
        return false;
    }
    Painter& painter = *made.painter;
    painter.BeginFrame();
    SceneRenderer::Render(world, painter);
    AdCardView::Draw(painter);
    if (overlay) overlay->Draw(painter);
    return SavePicture(painter.Capture(), options.screenshot);
}

std::unique_ptr<WalkthroughRunner> StartWalkthrough(const FrontEndOptions& options, World& world,
                                                    WalkthroughRunner::Pace pace) {
    if (!options.walkthrough) return nullptr;
    auto runner = std::make_unique<WalkthroughRunner>(*options.walkthrough, pace);
    runner->Attach(world);
    return runner;
}

// Whether the run may go on for another frame.
bool KeepRunning(const FrontEndOptions& options, const WalkthroughRunner* runner, int frame) {
    if (runner && runner->IsDone()) return false;
    if (options.frames >= 0 && frame >= options.frames) return false;
    return runner || options.frames >= 0;
}

// The walkthrough's verdict as an exit code; a failure is also printed as its one line.
int FinishWalkthrough(WalkthroughRunner* runner, int frames) {
    if (!runner) return FrontEnd::kExitOk;
    if (!runner->IsDone())
        runner->Stop(App::IsQuitRequested() ? "the game quit before the walkthrough ended"
                                            : "the run stopped after " + std::to_string(frames) +
                                                  " frames, before the walkthrough ended");
    if (runner->Passed()) return FrontEnd::kExitOk;
    std::cout << runner->Failure() << std::endl;
    return FrontEnd::kExitFailed;
}

// The scene running at the end, and the first scene when the player moved on from it.
std::string SceneRun(const FrontEndOptions& options) {
    const std::string now = SceneManager::ActiveSceneName();
    if (now.empty() || now == options.scene) return "'" + options.scene + "'";
    return "'" + now + "' (started in '" + options.scene + "')";
}

// The walkthrough's finger: a ring where it touches, fainter once lifted.
void DrawFinger(Painter& painter, const WalkthroughRunner& runner) {
    if (!runner.FingerShown()) return;
    constexpr int kPoints = 32;
    const float radius = runner.FingerDown() ? 34.0f : 26.0f;
    const Rgba color = runner.FingerDown() ? Rgba{255, 255, 255, 210} : Rgba{255, 255, 255, 90};
    ScreenPoint ring[kPoints];
    const Vec2 at = runner.FingerPosition();
    for (int i = 0; i < kPoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kPoints;
        ring[i] = {at.x + radius * std::cos(a), at.y + radius * std::sin(a)};
    }
    painter.DrawLine(ring, runner.FingerDown() ? 7.0f : 4.0f, color, true);
}

int RunHeadless(const FrontEndOptions& options) {
    // Nothing outside the process may start from a headless run (a browser for a link).
    App::InterceptLinks();
    Harness harness;
    World& world = harness.GetWorld();
    // The virtual clock runs far ahead of wall time; simulated services answer on it instead.
    ServiceWorker::FollowPublishedClock(true);
    ServiceWorker::PublishClock(Time::RealtimeSinceStartup());
    auto runner = StartWalkthrough(options, world, WalkthroughRunner::Fastest());
    if (!harness.LoadScene(options.scene)) {
        Log::Error("keyhole: cannot load scene '" + options.scene + "'");
        return FrontEnd::kExitFailed;
    }
    DebugOverlay overlay;
    int frames = 0;
    for (; KeepRunning(options, runner.get(), frames) && !App::IsQuitRequested(); ++frames) {
        harness.Step(1);
        ServiceWorker::PublishClock(Time::RealtimeSinceStartup());
        // A service reading a file answers at once; one waiting on the network may take longer
        // than a frame should wait, and then simply answers in a later frame.
        ServiceWorker::WaitSettled(50);
        overlay.CountFrame(Time::UnscaledDeltaTime());
    }
    Log::Info("keyhole: ran " + std::to_string(frames) + " frames of " + SceneRun(options));
    // No one saw the adverts: say which were shown.
    for (const std::string& shown : AdScreen::History())
        Log::Info("keyhole: advert shown: " + shown);
    // Without a screen to look at, the overlay's facts go to the log.
    if (options.debug)
        for (const std::string& line : overlay.Lines()) Log::Info("keyhole: overlay: " + line);
    const int code = FinishWalkthrough(runner.get(), frames);
    if (!options.screenshot.empty() &&
        !WriteScreenshot(world, options, options.debug ? &overlay : nullptr))
        return FrontEnd::kExitFailed;
    return code;
}

bool IsPointerEvent(const WindowEvent& event) {
    using Kind = WindowEvent::Kind;
    switch (event.kind) {
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
        case Kind::TouchDown:
        case Kind::TouchUp:
        case Kind::TouchMove:
            return true;
        default:
            return false;
    }
}

int NoDisplay(const std::string& reason) {
    std::cerr << "keyhole: cannot open the game window (" << reason
              << "). Run with --headless to play without a display.\n";
    return FrontEnd::kExitNoDisplay;
}

// Everything a window run keeps between its frames. It lives on the heap: in a browser page the
// frames run from the page's callbacks after RunWindow's own call is gone.
struct WindowRun {
    explicit WindowRun(const FrontEndOptions& given) : options(given) {}
    ~WindowRun() {
        // Sources let go of their voices while the mixer is still there.
        decoder.reset();
        input.reset();
        runner.reset();
        world.reset();
        AudioBackend::Install(nullptr);
        window.reset();
        if (videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    FrontEndOptions options;
    bool videoHeld = false;
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<WindowInput> input;
    std::unique_ptr<WalkthroughRunner> runner;
    DebugOverlay overlay;
    // The last frame of a counted run is read back from the window itself, before it is shown
    // (the back buffer is undefined afterwards).
    bool captureNext = false;
    PixelBuffer windowShot;
    bool screenSaverOff = false;
    int frame = 0;
    int drawnFrames = 0;
    std::optional<std::uint64_t> shownPrint;
    std::unique_ptr<PictureDecoder> decoder;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();

    // Without a walkthrough or a frame count the window runs until closed.
    bool Running() const {
        if (input->IsQuitRequested() || App::IsQuitRequested()) return false;
        return runner || options.frames >= 0 ? KeepRunning(options, runner.get(), frame) : true;
    }

    bool Frame() {
        if (!Running()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (frame > 0) overlay.CountFrame(std::chrono::duration<double>(now - last).count());
        last = now;
        captureNext = !options.screenshot.empty() && frame + 1 == options.frames;
        world->Frame();
        ++frame;
        if (App::IsKeepScreenAwake() != screenSaverOff) {
            screenSaverOff = App::IsKeepScreenAwake();
            screenSaverOff ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }
        return true;
    }

    int Finish() {
        Log::Info("keyhole: ran " + std::to_string(frame) + " frames of " + SceneRun(options) +
                  " in the window (" + std::to_string(drawnFrames) + " drawn)");
        if (runner && runner->IsDone())
            WindowLoop::Linger([this] {
                for (const WindowEvent& event : window->PollEvents())
                    if (event.kind == WindowEvent::Kind::Quit) return true;
                return false;
            });
        int code = FinishWalkthrough(runner.get(), frame);
        if (!options.screenshot.empty()) {
            const bool shot =
                windowShot.IsEmpty()
                    ? WriteScreenshot(*world, options, options.debug ? &overlay : nullptr)
                    : SavePicture(windowShot, options.screenshot);
            if (!shot) code = FrontEnd::kExitFailed;
        }
        return code;
    }
};

int RunWindow(const FrontEndOptions& options) {
    auto run = std::make_unique<WindowRun>(options);
    // Held while the window opens, so the desktop can be asked for its size first.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return NoDisplay(std::string("no display available: ") + SDL_GetError());
    run->videoHeld = true;
    // SDL falls back to drivers that draw into nothing; a player asked for a window to look at.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        return NoDisplay("no display available: only SDL's '" + driver + "' video driver runs");
    WindowOptions windowOptions;
    DisplayArea::FitWindow(options.screenWidth, options.screenHeight, windowOptions);
    WindowResult opened = Window::Open(windowOptions);
    if (!opened) return NoDisplay(opened.error);
    run->window = std::move(opened.window);
    Window& window = *run->window;
    if (!window.SetLogicalSize(options.screenWidth, options.screenHeight))
        return FrontEnd::kExitFailed;
    Log::Info("keyhole: window " + std::to_string(windowOptions.width) + "x" +
              std::to_string(windowOptions.height) + " showing a " +
              std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight) +
              " screen (" + window.DriverName() + ")");

    // SDL's choice of device (SDL_AUDIODRIVER=dummy plays into nothing).
    SdlAudio::OpenResult audio = SdlAudio::Open();
    if (audio.Ok())
        AudioBackend::Install(audio.audio);
    else
        Log::Info("keyhole: no audio device (" + audio.error + "), sounds are not played");

    run->world = std::make_unique<World>();
    World& world = *run->world;
    Time::UseRealClock();
    if (Time::TargetFrameRate() <= 0) Time::SetTargetFrameRate(kDefaultFrameRate);
    run->input = std::make_unique<WindowInput>(world);
    // What the pictures may keep in memory beyond one frame's; a small device sets less.
    const int budgetMb =
        std::clamp(Settings::GetInt(kTextureMemorySetting,
                                    static_cast<int>(TextureCache::kDefaultBudget >> 20)),
                   8, 4096);
    window.GetPainter().SetTextureBudget(static_cast<std::size_t>(budgetMb) << 20);
    // An advert card takes the pointer while it is up; the player closes it. While a
    // walkthrough plays, the mouse and fingers on the window would fight its finger, and
    // cards close as they do headless.
    const bool walking = options.walkthrough != nullptr;
    AdScreen::SetPlayerCloses(!walking);
    WindowRun* state = run.get();
    world.AddFrameHook(FramePhase::Input, [state, walking] {
        const FrontEndOptions& o = state->options;
        for (const WindowEvent& e : state->window->PollEvents()) {
            if (walking && IsPointerEvent(e)) continue;
            if (!AdCardView::TakeEvent(e, o.screenWidth, o.screenHeight)) state->input->Handle(e);
        }
    });
    run->runner = StartWalkthrough(options, world, WalkthroughRunner::Watchable());
    // The next room's pictures are decoded while its switch runs.
    run->decoder = std::make_unique<PictureDecoder>(window.GetPainter());
    run->decoder->Install();
    world.AddFrameHook(FramePhase::Render, [state] {
        Painter& painter = state->window->GetPainter();
        auto drawAll = [state, &painter] {
            SceneRenderer::Render(*state->world, painter);
            AdCardView::Draw(painter);
            if (state->options.debug) state->overlay.Draw(painter);
            if (state->runner) DrawFinger(painter, *state->runner);
        };
        // A frame showing what the last one showed is neither drawn nor presented: idle, the
        // window costs only the world frame and this sum of what it would draw.
        painter.BeginFingerprint();
        drawAll();
        const std::uint64_t print = painter.EndFingerprint();
        const bool redraw = state->window->TakeRedrawRequest();
        if (redraw || state->captureNext || state->shownPrint != print) {
            painter.BeginFrame();
            drawAll();
            if (state->captureNext) state->windowShot = painter.Capture();
            painter.EndFrame();
            state->shownPrint = print;
            ++state->drawnFrames;
        }
        painter.UploadAhead();
        AudioBackend::Current()->Update();
    });
    if (!world.LoadScene(options.scene)) {
        Log::Error("keyhole: cannot load scene '" + options.scene + "'");
        return FrontEnd::kExitFailed;
    }
    // The loop owns the run from here; the run ends with the loop.
    std::shared_ptr<WindowRun> owned(run.release());
    return WindowLoop::Run([owned] { return owned->Frame(); }, [owned] { return owned->Finish(); });
}

}  // namespace

int FrontEnd::Run(const FrontEndOptions& options) {
    App::SetScreenSize(options.screenWidth, options.screenHeight);
    const int code = options.headless ? RunHeadless(options) : RunWindow(options);
    // Downloads still under way end now, while the program runs: at exit the TLS library's own
    // clean-up would run under a transfer that is still going.
    Http::StopAll();
    return code;
}

bool FrontEnd::ParseScreenSize(std::string_view text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), w) ||
        !ParseSide(text.substr(x + 1), h)) {
        error = "screen size '" + std::string(text) +
                "' is not WIDTHxHEIGHT with whole pixels from 1 to " +
                std::to_string(kMaxScreenSide);
        return false;
    }
    width = w;
    height = h;
    return true;
}

void FrontEnd::FitToDesktop(int width, int height, int desktopWidth, int desktopHeight,
                            int& windowWidth, int& windowHeight) {
    windowWidth = width;
    windowHeight = height;
    if (desktopWidth <= 0 || desktopHeight <= 0 || width <= 0 || height <= 0) return;
    // The usable area already leaves out the desktop's panels; keep room for the window's own
    // frame and title bar only, so a screen that fits is shown at its own size.
    constexpr int kFrameWidth = 40, kFrameHeight = 80;
    const double scale = std::min({1.0, static_cast<double>(desktopWidth - kFrameWidth) / width,
                                   static_cast<double>(desktopHeight - kFrameHeight) / height});
    if (scale >= 1.0) return;
    windowWidth = std::max(1, static_cast<int>(std::floor(width * scale)));
    windowHeight = std::max(1, static_cast<int>(std::floor(height * scale)));
}

}  // namespace engine
