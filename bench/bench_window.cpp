// The window front end on the demo house: the Gameplay scene in an SDL window, every room of the
// house visited in turn, and each frame timed as the window runs it (world frame, scene drawn by
// the window's renderer, shown), without the wait for the next 60 Hz tick. Then the process's
// peak memory. Needs a display (run under Xvfb: xvfb-run -s '-screen 0 2400x1200x24'); without
// one it says so and ends. The house is read from the content folder as it stands.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/App.h"
#include "engine/services/ServicesConfig.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/Rooms/Room.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 2340;
constexpr int kHeight = 1080;
// At 120 samples the 95th percentile still leaves six slower frames above it, so a single slow
// frame does not set it.
constexpr int kFramesPerRoom = 120;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Picks the sample nearest to the share `q` (0 to 1) of the sorted list, without interpolating.
// With 120 values, 0.5 gives index 60, 0.95 gives 113 and 1.0 gives the last, 119. The list is
// taken by value because it is sorted here, while the caller's stays in frame order. The empty
// case must return first, since size() - 1 would wrap round.
double At(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))];
}

// The second number in statm is the resident size in pages, so it is scaled by the page size: 1000
// pages of 4096 bytes are 4000 KB. Gives 0 when the file cannot be opened or parsed.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Returns 0 also when there is no display, since that is no failure of the program; 1 means that
// the temporary folder, the scene or the room manager could not be had.
int main() {
    engine::Content::Install();
    engine::Log::SetPlatformSinkEnabled(false);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keyhole-bench-window-XXXXXX").string();
    // mkdtemp writes the real name into `pattern`, so `data` may be taken from it only after this
    // call.
    if (!::mkdtemp(pattern.data())) return 1;
    const std::filesystem::path data = pattern;
    engine::Paths::SetRoot(data);
    std::string message;
    engine::DataFolderLock::AcquireForProcess(message);
    engine::ServicesConfig services;
    const std::filesystem::path servicesFile = engine::Content::Directory() / "services.json";
    // The services file is optional: the load is tried only if the file exists, and the settings
    // are applied only if it loads.
    if (std::filesystem::exists(servicesFile) &&
        engine::ServicesConfig::LoadFile(servicesFile, services, message))
        services.Apply();
    engine::App::SetScreenSize(kWidth, kHeight);
    engine::App::InterceptLinks();

    int code = 0;
    {
        engine::WindowOptions options;
        // The window is 1170 by 540, half the logical size set further down, so the game still
        // works with a screen of 2340 by 1080.
        options.width = kWidth / 2;
        options.height = kHeight / 2;
        engine::WindowResult opened = engine::Window::Open(options);
        if (!opened) {
            std::printf("bench_window: no window (%s); run it under Xvfb\n", opened.error.c_str());
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            return 0;
        }
        engine::Window& window = *opened.window;
        // SDL falls back to drivers that show nothing; those are no window front end to time.
        const std::string driver = window.DriverName();
        // Null when the variable is unset. A driver without a picture is accepted only if the
        // caller asked for it by that very name.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            std::printf("bench_window: no display (only SDL's '%s' driver); run it under Xvfb\n",
                        driver.c_str());
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            return 0;
        }
        window.SetLogicalSize(kWidth, kHeight);
        engine::Painter& painter = window.GetPainter();
        auto world = std::make_unique<engine::World>();
        engine::Time::UseRealClock();
        // The frame's own work ends where the picture is handed over; the present after it waits
        // for the display's tick.
        Clock::time_point presentAt;
        // The hook captures by reference, so the painter, the world pointer and `presentAt` must
        // stay alive as long as frames run. It is in place before the scene loads, so the first
        // frames are drawn too.
        world->AddFrameHook(engine::FramePhase::Render, [&] {
            painter.BeginFrame();
            engine::SceneRenderer::Render(*world, painter);
            presentAt = Clock::now();
            painter.EndFrame();
        });
        if (!world->LoadScene("Gameplay")) {
            std::printf("bench_window: cannot load Gameplay\n");
            return 1;
        }
        // Lets the loaded scene run 30 frames before the room manager is looked up and the first
        // memory figure is taken.
        for (int i = 0; i < 30; ++i) {
            window.PollEvents();
            world->Frame();
        }
        TheRoomManager* rooms = TheRoomManager::GetInstance();
        if (!rooms) {
            std::printf("bench_window: the Gameplay scene has no room manager\n");
            return 1;
        }
        std::printf(
            "Window front end (%s), %dx%d screen in a %dx%d window, frame time per room "
            "(%d frames each, world frame + drawing + present):\n",
            window.DriverName().c_str(), kWidth, kHeight, options.width, options.height,
            kFramesPerRoom);
        std::printf("  memory with the first room shown: %ld KB resident\n", ResidentKb());
        std::vector<double> every, everyWork;
        // A copy, so the walk does not depend on the manager's own list staying unchanged while
        // rooms load.
        std::vector<engine::Ref<Room>> all = rooms->ListAllRoom;
        for (const engine::Ref<Room>& ref : all) {
            Room* room = ref.Get();
            if (!room) continue;
            rooms->Load(room);
            // Runs untimed frames until the room has loaded. At least four pass (i has to reach
            // 3), so a flag that is not yet raised just after Load does not end the wait at once;
            // after 600 the timing starts regardless.
            for (int i = 0; i < 600; ++i) {
                window.PollEvents();
                world->Frame();
                if (!rooms->isLoading && i > 2) break;
            }
            std::vector<double> ms, work;
            for (int i = 0; i < kFramesPerRoom; ++i) {
                window.PollEvents();
                // Taken after the events are polled, so their handling is not counted.
                const auto start = Clock::now();
                world->Frame();
                ms.push_back(Millis(Clock::now() - start));
                // `presentAt` was set by the render hook inside the frame just run, so this is the
                // part of the same frame before EndFrame and cannot exceed the full time.
                work.push_back(Millis(presentAt - start));
            }
            // Single frames are pooled, not the rooms' medians, so the last row is a true
            // percentile over all timed frames.
            every.insert(every.end(), ms.begin(), ms.end());
            everyWork.insert(everyWork.end(), work.begin(), work.end());
            std::printf(
                "  %-12s frame median %6.2f ms, p95 %6.2f ms, max %6.2f ms; before the "
                "present median %6.2f ms, p95 %6.2f ms\n",
                room->GetObject()->Name().c_str(), At(ms, 0.5), At(ms, 0.95), At(ms, 1.0),
                At(work, 0.5), At(work, 0.95));
        }
        std::printf(
            "  %-12s frame median %6.2f ms, p95 %6.2f ms, max %6.2f ms; before the "
            "present median %6.2f ms, p95 %6.2f ms\n",
            "every room", At(every, 0.5), At(every, 0.95), At(every, 1.0), At(everyWork, 0.5),
            At(everyWork, 0.95));
        std::printf("  memory after every room: %ld KB resident\n", ResidentKb());
        // The world goes while the window still exists, because its render hook refers to the
        // window's painter.
        world.reset();
    }
    rusage usage{};
    // On Linux ru_maxrss is in kilobytes and holds the highest value of the process's life, so
    // reading it after the window has closed loses nothing.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("Window run peak memory: %ld KB\n", usage.ru_maxrss);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return code;
}
