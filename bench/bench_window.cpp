// The window front end on the demo house: the Gameplay scene in an SDL window, every room of the
// house visited in turn through the room manager, as the window runs it: a frame is drawn and
// presented only when it would show something new, the next room's pictures are decoded ahead
// during the switch. Each frame is timed whole (world frame, drawing, present). Per room: the
// worst frame of the switch (from the request until the room has settled), the steady frames,
// and resident memory after it. Then the cost of a room where nothing moves, in CPU time per
// second of wall time. Needs a display (run under Xvfb: xvfb-run -s '-screen 0 2400x1200x24');
// without one it says so and ends. The house is read from the content folder as it stands.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureDecoder.h"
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
constexpr int kFramesPerRoom = 120;
// Frames after a switch has ended that still count as the switch (the glide, the first draws).
constexpr int kSettleFrames = 45;
constexpr double kIdleSeconds = 5.0;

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

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
    engine::Content::Install();
    engine::Log::SetPlatformSinkEnabled(false);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keyhole-bench-window-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const std::filesystem::path data = pattern;
    engine::Paths::SetRoot(data);
    std::string message;
    engine::DataFolderLock::AcquireForProcess(message);
    engine::ServicesConfig services;
    const std::filesystem::path servicesFile = engine::Content::Directory() / "services.json";
    if (std::filesystem::exists(servicesFile) &&
        engine::ServicesConfig::LoadFile(servicesFile, services, message))
        services.Apply();
    engine::App::SetScreenSize(kWidth, kHeight);
    engine::App::InterceptLinks();

    int code = 0;
    {
        engine::WindowOptions options;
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
        engine::PictureDecoder decoder(painter);
        decoder.Install();
        auto world = std::make_unique<engine::World>();
        engine::Time::UseRealClock();
        // As the front end draws: only a frame that would show something new.
        std::optional<std::uint64_t> shown;
        int drawn = 0;
        world->AddFrameHook(engine::FramePhase::Render, [&] {
            painter.BeginFingerprint();
            engine::SceneRenderer::Render(*world, painter);
            const std::uint64_t print = painter.EndFingerprint();
            if (window.TakeRedrawRequest() || shown != print) {
                painter.BeginFrame();
                engine::SceneRenderer::Render(*world, painter);
                painter.EndFrame();
                shown = print;
                ++drawn;
            }
            painter.UploadAhead();
        });
        // Paced as the window's loop paces (WindowLoop): a frame that presents nothing does not
        // wait for the display, so unpaced frames would outrun the switch's cover and glide.
        auto frame = [&] {
            window.PollEvents();
            const auto start = Clock::now();
            world->Frame();
            const double took = Millis(Clock::now() - start);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            return took;
        };
        if (!world->LoadScene("Gameplay")) {
            std::printf("bench_window: cannot load Gameplay\n");
            return 1;
        }
        for (int i = 0; i < 30; ++i) frame();
        TheRoomManager* rooms = TheRoomManager::GetInstance();
        if (!rooms) {
            std::printf("bench_window: the Gameplay scene has no room manager\n");
            return 1;
        }
        std::printf(
            "Window front end (%s), %dx%d screen in a %dx%d window, %d frames per room after its "
            "switch; whole frames (world frame, drawing, present):\n",
            window.DriverName().c_str(), kWidth, kHeight, options.width, options.height,
            kFramesPerRoom);
        const long firstKb = ResidentKb();
        std::printf("  memory with the first room shown: %ld KB resident\n", firstKb);
        std::vector<double> every, switches;
        long mostKb = firstKb;
        std::vector<engine::Ref<Room>> all = rooms->ListAllRoom;
        for (const engine::Ref<Room>& ref : all) {
            Room* room = ref.Get();
            if (!room) continue;
            const int drawnBefore = drawn;
            rooms->Load(room);
            double worst = 0;
            int switchFrames = 0, worstAt = 0, slow = 0;
            std::size_t worstDecoded = 0, worstUploaded = 0;
            // The worst frame of the switch, with what its draw had to make on the spot.
            auto switchFrame = [&] {
                const std::size_t decoded = painter.PicturesDecodedAtDraw();
                const std::size_t uploaded = painter.PicturesUploadedAtDraw();
                const double ms = frame();
                if (ms > 20.0) ++slow;
                if (ms > worst) {
                    worst = ms;
                    worstAt = switchFrames;
                    worstDecoded = painter.PicturesDecodedAtDraw() - decoded;
                    worstUploaded = painter.PicturesUploadedAtDraw() - uploaded;
                }
            };
            for (int i = 0; i < 600; ++i, ++switchFrames) {
                switchFrame();
                if (!rooms->isLoading && i > 2) break;
            }
            if (rooms->isLoading)
                std::printf("  (the switch to %s did not end in 10 s)\n",
                            room->GetObject()->Name().c_str());
            for (int i = 0; i < kSettleFrames; ++i, ++switchFrames) switchFrame();
            switches.push_back(worst);
            std::vector<double> ms;
            for (int i = 0; i < kFramesPerRoom; ++i) ms.push_back(frame());
            every.insert(every.end(), ms.begin(), ms.end());
            const long kb = ResidentKb();
            mostKb = std::max(mostKb, kb);
            std::printf(
                "  %-12s switch: %3d frames, worst %6.2f ms (frame %d: %zu decoded, %zu uploaded "
                "at "
                "draw; %d over 20 ms); then median %6.2f ms, p95 %6.2f ms, max %6.2f ms (%3d of "
                "%3d frames drawn); %7ld KB resident\n",
                room->GetObject()->Name().c_str(), switchFrames, worst, worstAt, worstDecoded,
                worstUploaded, slow, At(ms, 0.5), At(ms, 0.95), At(ms, 1.0), drawn - drawnBefore,
                switchFrames + kFramesPerRoom, kb);
        }
        std::printf(
            "  %-12s switch worst: median %6.2f ms, max %6.2f ms; then median %6.2f ms, p95 %6.2f "
            "ms, max %6.2f ms\n",
            "every room", At(switches, 0.5), At(switches, 1.0), At(every, 0.5), At(every, 0.95),
            At(every, 1.0));
        const long afterKb = ResidentKb();
        std::printf(
            "  memory after every room: %ld KB resident (most %ld KB; %.2fx the first room's)\n",
            afterKb, mostKb, static_cast<double>(mostKb) / static_cast<double>(firstKb));

        // Idle: the first room again, paced at 60 frames a second as the front end paces.
        if (Room* first = all.empty() ? nullptr : all.front().Get()) {
            rooms->Load(first);
            for (int i = 0; i < 120; ++i) frame();
        }
        const int drawnBefore = drawn;
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        int frames = 0;
        while (Clock::now() - start < std::chrono::duration<double>(kIdleSeconds)) {
            const auto tick = Clock::now();
            frame();
            ++frames;
            std::this_thread::sleep_until(tick + std::chrono::microseconds(16667));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf(
            "  idle in the first room: %.1f%% of one core (%d frames in %.1f s, %d drawn)\n",
            100.0 * (CpuSeconds() - cpu) / wall, frames, wall, drawn - drawnBefore);
        world.reset();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("Window run peak memory: %ld KB\n", usage.ru_maxrss);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return code;
}
