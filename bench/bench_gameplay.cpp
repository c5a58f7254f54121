// The demo house as a player meets it: the whole demo walkthrough (content/walkthroughs/Demo.json)
// played headless in this process, each world frame timed and sorted by what the game was doing
// (idle in a room, a finger held down on a puzzle, a room switch); then the save that play left,
// written and read as the game does, and the Gameplay scene loaded on it; then the same walkthrough
// as `keyhole --headless` runs it, in a child process, for its speed and its peak memory.
// The house is read from the content folder as it stands, so the figures follow it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/frontend/Walkthrough.h"
#include "engine/frontend/WalkthroughRunner.h"
#include "engine/input/Harness.h"
#include "engine/net/ServiceWorker.h"
#include "engine/services/App.h"
#include "engine/services/ServicesConfig.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoreWriter.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/Rooms/Room.h"

namespace {

using Clock = std::chrono::steady_clock;
// Used only to turn a frame count into game time: 600 frames are 10 s. It does not set the step
// the harness takes.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Counting in double keeps the part below a microsecond: 1500 ns gives 1.5.
double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// A growing list of samples in microseconds, summarised on demand. Asking for a quantile sorts the
// list in place, so the order of collection is lost and the reading methods that use it can't be
// const.
struct Figures {
    std::vector<double> us;
    void Add(double v) { us.push_back(v); }
    // Picks the sample nearest to quantile q, with no interpolation. For 10, 20, 30, 40 and q =
    // 0.5 the index is 0.5 * 3 + 0.5 = 2, giving 30; q = 1 gives the maximum. An empty list gives
    // 0, so a group without frames still prints.
    double At(double q) {
        if (us.empty()) return 0;
        std::sort(us.begin(), us.end());
        return us[std::min(us.size() - 1, static_cast<std::size_t>(q * (us.size() - 1) + 0.5))];
    }
    double Sum() const {
        double total = 0;
        for (double v : us) total += v;
        return total;
    }
    void Print(const char* what) {
        std::printf("  %-44s %6zu frames  median %8.1f us  p95 %8.1f us  max %9.1f us\n", what,
                    us.size(), At(0.5), At(0.95), At(1.0));
    }
};

// Linux reports ru_maxrss in kilobytes, as a high-water mark that never falls, so the figure
// covers all the process has done so far.
long PeakKb(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// mkdtemp replaces the X's inside the buffer it is given, hence the writable string, which
// afterwards holds the real path. The caller has to remove the folder.
std::filesystem::path FreshFolder(const char* name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Plays the walkthrough once, then measures saving, loading and the Gameplay scene on the state it
// left, so the later parts depend on the earlier ones. The data root is set before the lock is
// taken, and the services are applied before the harness exists. Returns 0, or 1 after the first
// failure.
int PlayInProcess(const engine::Walkthrough& demo, const std::filesystem::path& data) {
    engine::Paths::SetRoot(data);
    std::string message;
    engine::DataFolderLock::AcquireForProcess(message);
    engine::ServicesConfig services;
    std::string error;
    const std::filesystem::path servicesFile = engine::Content::Directory() / "services.json";
    // The services file is optional: without it the default configuration is applied, but one that
    // fails to load ends the run.
    if (std::filesystem::exists(servicesFile) &&
        !engine::ServicesConfig::LoadFile(servicesFile, services, error)) {
        std::printf("services file: %s\n", error.c_str());
        return 1;
    }
    services.Apply();
    engine::App::SetScreenSize(demo.screenWidth > 0 ? demo.screenWidth : 2340,
                               demo.screenHeight > 0 ? demo.screenHeight : 1080);
    engine::App::InterceptLinks();

    Figures idle, held, switches, saving, other, all;
    Clock::duration played{};
    int frames = 0;
    {
        engine::Harness harness;
        engine::World& world = harness.GetWorld();
        engine::ServiceWorker::FollowPublishedClock(true);
        // The worker is told to follow the clock published here, so a first value is given before
        // the scene loads and a new one after each step.
        engine::ServiceWorker::PublishClock(engine::Time::RealtimeSinceStartup());
        engine::WalkthroughRunner runner(demo, engine::WalkthroughRunner::Fastest());
        runner.Attach(world);
        // Loading counts towards the whole playing time but is not a frame, so it appears in none
        // of the groups.
        const auto loadStart = Clock::now();
        if (!harness.LoadScene(demo.scene)) {
            std::printf("cannot load %s\n", demo.scene.c_str());
            return 1;
        }
        played += Clock::now() - loadStart;
        bool wasDown = false;
        // The cap stops a walkthrough that never ends: 200000 frames are about 55 minutes of game
        // time. Reaching it leads to the same pass test as a normal end.
        while (!runner.IsDone() && frames < 200000) {
            // The state is read before the step because the step can change it, and the managers
            // are fetched again afterwards because a scene change can replace them.
            const TheRoomManager* rooms = TheRoomManager::GetInstance();
            const bool switchingBefore = rooms && rooms->isLoading;
            const bool down = runner.FingerDown();
            const TheDataManager* data = TheDataManager::GetInstance();
            const bool writePending = data && data->IsWritePending();
            const auto start = Clock::now();
            harness.Step(1);
            // The frame's own time stops here. Publishing the clock and waiting for the worker
            // count only towards the total in played.
            const auto took = Clock::now() - start;
            engine::ServiceWorker::PublishClock(engine::Time::RealtimeSinceStartup());
            engine::ServiceWorker::WaitSettled(50);
            played += Clock::now() - start;
            ++frames;
            rooms = TheRoomManager::GetInstance();
            // True if a switch was running on either side of the step, so the frames that begin
            // and end one are both included.
            const bool switching = switchingBefore || (rooms && rooms->isLoading);
            const engine::Scene* scene = world.ActiveScene();
            const bool gameplay = scene && scene->Name() == "Gameplay";
            const double us = Micros(took);
            all.Add(us);
            data = TheDataManager::GetInstance();
            // The first match wins, so each frame lands in exactly one group, and a save during a
            // room switch counts as a save. A write that was pending before the step and is not
            // after it marks the saving frame. Holding needs the finger down in the previous frame
            // too: for a press over frames 10 to 12, frame 10 goes to other and 11 and 12 to held.
            if (writePending && !(data && data->IsWritePending()))
                saving.Add(us);
            else if (gameplay && switching)
                switches.Add(us);
            else if (gameplay && down && wasDown)
                held.Add(us);
            else if (gameplay && !down)
                idle.Add(us);
            else
                other.Add(us);
            wasDown = down;
        }
        if (!runner.Passed()) {
            std::printf("the demo walkthrough did not pass: %s\n", runner.Failure().c_str());
            return 1;
        }
        const double gameSeconds = frames * kFrameSeconds;
        const double framesTotal = all.Sum() / 1e6, savesTotal = saving.Sum() / 1e6;
        // The speed leaves out the saving frames: 6000 frames are 100 s of game time, and 2 s of
        // work with 0.5 s of it in saves gives 100 / 1.5, or 67x. The floor keeps the division
        // from hitting zero.
        std::printf(
            "World frames took %.3f s in all, %.3f s of it in the %zu frames that saved "
            "(handed the record to the store's writer); without those, %.0fx real time\n",
            framesTotal, savesTotal, saving.us.size(),
            gameSeconds / std::max(framesTotal - savesTotal, 1e-9));
        // This total also holds the scene load and the waits for the worker, so its speed comes
        // out lower than the one above.
        const double wall = std::chrono::duration<double>(played).count();
        std::printf(
            "Demo walkthrough in this process: %d frames (%.1f s of game time) in %.3f s, "
            "%.0fx real time; peak memory %ld KB\n",
            frames, gameSeconds, wall, gameSeconds / wall, PeakKb(RUSAGE_SELF));
        std::printf("Game logic per world frame (no drawing):\n");
        idle.Print("Gameplay, idle in a room (no finger down)");
        held.Print("Gameplay, a finger held down (drags)");
        switches.Print("Gameplay, during a room switch");
        saving.Print("frames that write the save (any scene)");
        other.Print("other scenes and taps (menu, intro, outro)");
        all.Print("every frame");

        // The save the walkthrough left, written and read back as the game does.
        TheDataManager* manager = TheDataManager::GetInstance();
        if (!manager || !manager->PLAYER_DATA) {
            std::printf("no data manager or record after the walkthrough\n");
            return 1;
        }
        // Serialized once outside the timed loops, only to report the size.
        const std::size_t bytes = TheDataManager::SerializePlayerData(*manager->PLAYER_DATA).size();
        Figures writes, reads;
        // Thirty rounds put the median at index 0.5 * 29 + 0.5 = 15 of the sorted times, so a few
        // slow disk writes show in the maximum but hardly move it.
        for (int i = 0; i < 30; ++i) {
            const auto start = Clock::now();
            if (!manager->WritePlayerData(&error)) {
                std::printf("write: %s\n", error.c_str());
                return 1;
            }
            writes.Add(Micros(Clock::now() - start));
        }
        for (int i = 0; i < 30; ++i) {
            const auto start = Clock::now();
            if (!manager->ReadPlayerData(&error)) {
                std::printf("read: %s\n", error.c_str());
                return 1;
            }
            reads.Add(Micros(Clock::now() - start));
        }
        std::printf(
            "The demo's save (%zu bytes of document): write median %.0f us (max %.0f), "
            "load median %.0f us (max %.0f)\n",
            bytes, writes.At(0.5), writes.At(1.0), reads.At(0.5), reads.At(1.0));
        // The same save as play makes it: the main thread hands the document to the store's
        // writer (what the frame pays), the writer seals and replaces the file meanwhile.
        Figures queued, made;
        for (int i = 0; i < 30; ++i) {
            manager->PLAYER_DATA->iPlayingTime += 1;  // a change, as every save has one
            const auto start = Clock::now();
            manager->QueuePlayerData();
            // Reading the clock between the two calls splits the save: queued gets the hand-over
            // alone, made gets the time spent in the flush.
            const auto handed = Clock::now();
            engine::StoreWriter::Flush();
            queued.Add(Micros(handed - start));
            made.Add(Micros(Clock::now() - handed));
            // Checked after the flush, since QueuePlayerData gives no result here and a failure
            // can only show once the writer has run.
            if (manager->IsSaveFailureTold()) {
                std::printf("a queued save failed\n");
                return 1;
            }
        }
        // The share is taken from the two medians: 50 us on the main thread and 950 us in the
        // writer give 5%.
        const double mainUs = queued.At(0.5), writerUs = made.At(0.5);
        std::printf(
            "A save as play makes it: the main thread %.1f us (median, max %.1f), the store's "
            "writer %.0f us (median, max %.0f): the main thread's share %.1f%%\n",
            mainUs, queued.At(1.0), writerUs, made.At(1.0),
            100.0 * mainUs / std::max(mainUs + writerUs, 1e-9));

        // The Gameplay scene loaded on that save, from the menu as the game goes there.
        Figures loads, firstFrames;
        // Each round goes back to the menu and steps it twice, untimed, so that every Gameplay
        // load starts from the same scene.
        for (int i = 0; i < 5; ++i) {
            if (!harness.LoadScene("MainMenu")) return 1;
            harness.Step(2);
            const auto start = Clock::now();
            if (!harness.LoadScene("Gameplay")) {
                std::printf("cannot load Gameplay\n");
                return 1;
            }
            const auto loaded = Clock::now();
            harness.Step(1);
            loads.Add(Micros(loaded - start));
            // Measured from the same start as the load, so this figure includes the load and is
            // not the frame alone.
            firstFrames.Add(Micros(Clock::now() - start));
        }
        std::printf("Gameplay scene load: median %.2f ms (with its first frame %.2f ms)\n",
                    loads.At(0.5) / 1000, firstFrames.At(0.5) / 1000);
    }
    return 0;
}

// `keyhole --headless --walkthrough Demo` as the tests run it: wall and CPU time, peak memory.
void PlayAsAProgram(const std::filesystem::path& keyhole) {
    // The child gets a folder of its own, so it does not start from the save that the play in this
    // process left.
    const std::filesystem::path data = FreshFolder("keyhole-bench-demo");
    // Text still buffered at the fork would be copied into the child and written a second time
    // when its stdout is reopened.
    std::fflush(stdout);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(keyhole.c_str(), keyhole.c_str(), "--headless", "--data-dir", data.c_str(),
                "--walkthrough", "Demo", static_cast<char*>(nullptr));
        // Reached only if execl failed, since on success it does not return. 127 is the shell's
        // code for a command that can't be run, and _Exit skips the exit handlers copied from the
        // parent.
        std::_Exit(127);
    }
    int status = 0;
    // Filled by wait4 for this one child, so its memory and CPU time are not mixed with this
    // process's own.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // User and system time together, with the microsecond fields brought to seconds: 1 s and
    // 250000 us make 1.25.
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    // An exit of -1 stands for a child that did not exit by itself, such as one ended by a signal.
    std::printf(
        "keyhole --headless --walkthrough Demo: exit %d, %.3f s wall, %.3f s CPU, peak "
        "memory %ld KB\n",
        WIFEXITED(status) ? WEXITSTATUS(status) : -1, wall, cpu, usage.ru_maxrss);
}

}  // namespace

int main(int, char** argv) {
    engine::Content::Install();
    engine::Log::SetPlatformSinkEnabled(false);
    const std::filesystem::path file = engine::Content::Directory() / "walkthroughs" / "Demo.json";
    std::vector<engine::ContentProblem> problems;
    std::optional<engine::Walkthrough> demo =
        engine::Walkthrough::Read(file, file.string(), problems);
    if (!demo) {
        std::printf("cannot read %s\n", file.string().c_str());
        return 1;
    }
    const std::filesystem::path data = FreshFolder("keyhole-bench-play");
    const int code = PlayInProcess(*demo, data);
    std::error_code ec;
    // Removed before the result is looked at, so a failed play leaves no folder behind either. The
    // harness is already gone by then.
    std::filesystem::remove_all(data, ec);
    if (code != 0) return code;
    // The link gives this program's real place whatever the working folder, so
    // /build/bench_gameplay finds /build/keyhole; argv[0] is the fallback. A successful read
    // clears ec, so an error from the removal above does not carry over.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path keyhole =
        (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "keyhole";
    // Without the program beside this one, the second half is skipped and the run still succeeds.
    // The child's exit code is printed but does not change this one's.
    if (std::filesystem::exists(keyhole)) PlayAsAProgram(keyhole);
    return 0;
}
