#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/Paths.h"
#include "engine/storage/ProtectedFileStore.h"
#include "game/Manager/TheDataManager.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SaveSoakRecord.h"
#include "tests/support/ScratchFolder.h"

extern char** environ;

namespace {

// Records the queued writer is handed before it is waited for (save-soak-writer's "queued").
constexpr int kQueuedPerWait = 3;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

/// The writer program, running on a data folder, its standard output read line by line.
class Writer {
  public:
    Writer(const std::filesystem::path& data, const std::filesystem::path& errFile,
           const char* mode) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<std::string> all{std::string(KEYHOLE_BIN_DIR) + "/save-soak-writer",
                                     data.string()};
        if (mode) all.insert(all.end(), {"-1", mode});
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out = fds[0];
    }
    ~Writer() {
        Kill();
        if (out >= 0) ::close(out);
    }
    bool Started() const { return pid > 0; }

    /// The next whole line, or nothing at the end of output or after `timeout`.
    std::optional<std::string> Line(std::chrono::milliseconds timeout) {
        for (;;) {
            if (const auto end = buffer.find('\n'); end != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return line;
            }
            pollfd p{out, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
            char chunk[4096];
            const ssize_t n = ::read(out, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    /// SIGKILL, then the process is reaped.
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }

  private:
    pid_t pid = -1;
    int out = -1;
    std::string buffer;
};

int StaleTemps(const std::filesystem::path& folder) {
    int temps = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++temps;
    return temps;
}

/// The record as stored right now, or nothing when there is no save or it does not read.
std::unique_ptr<TheDataManager::ThePlayerData> Stored(const std::filesystem::path& root,
                                                      std::string& error) {
    engine::Paths::SetRoot(root);
    engine::StoreReadResult read = engine::ProtectedFileStore("playerdata1").ReadAllBytes();
    engine::Paths::SetRoot({});
    if (!read.success) {
        error = read.error;
        return nullptr;
    }
    return TheDataManager::DeserializePlayerData(std::string(read.bytes.begin(), read.bytes.end()),
                                                 error);
}

// Kills the writer program again and again at random moments (the tests below say what it does).
void Soak(const char* mode) {
    const long rounds = EnvNumber("KEYHOLE_SOAK_ROUNDS", 30);
    const auto budget = std::chrono::seconds(EnvNumber("KEYHOLE_SOAK_SECONDS", 4));
    const unsigned seed =
        static_cast<unsigned>(EnvNumber("KEYHOLE_SOAK_SEED", std::random_device{}()));
    SCOPED_TRACE("KEYHOLE_SOAK_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to a few saves' worth of time after the load, so kills land in every step of a save.
    std::uniform_int_distribution<int> delayUs(0, 30000);

    testing_support::ScratchFolder scratch;
    const std::filesystem::path root = scratch.Path() / "data";
    const std::filesystem::path errFile = scratch.Path() / "writer.err";
    std::optional<int> onDisk;  // nothing until a save exists
    long done = 0, killedAfterASave = 0, savesReported = 0;
    const auto start = std::chrono::steady_clock::now();
    for (; done < rounds && std::chrono::steady_clock::now() - start < budget; ++done) {
        SCOPED_TRACE("round " + std::to_string(done));
        Writer writer(root, errFile, mode);
        ASSERT_TRUE(writer.Started());
        const std::optional<std::string> first = writer.Line(std::chrono::seconds(60));
        ASSERT_TRUE(first) << scratch.Read("writer.err");
        ASSERT_EQ(*first, "loaded " + std::to_string(onDisk.value_or(8)))
            << scratch.Read("writer.err");
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        writer.Kill();

        int reported = onDisk.value_or(8);
        bool anySave = false;
        while (const std::optional<std::string> line = writer.Line(std::chrono::seconds(5))) {
            ASSERT_EQ(line->rfind("saved ", 0), 0u) << *line;
            const int coins = std::stoi(line->substr(6));
            // Queued: the newest of the records handed over is the one said to be saved.
            if (mode) {
                ASSERT_GT(coins, reported);
                ASSERT_LE(coins, reported + kQueuedPerWait);
            } else {
                ASSERT_EQ(coins, reported + 1);
            }
            reported = coins;
            anySave = true;
            ++savesReported;
        }
        if (anySave) ++killedAfterASave;

        std::string error;
        std::unique_ptr<TheDataManager::ThePlayerData> stored = Stored(root, error);
        if (!stored) {
            // Only a first save cut short leaves no save at all.
            ASSERT_FALSE(onDisk) << error;
            ASSERT_FALSE(anySave) << error;
            continue;
        }
        ASSERT_TRUE(testing_support::SaveSoakRecord::Consistent(*stored)) << stored->iGem;
        EXPECT_GE(stored->iGem, reported);
        EXPECT_LE(stored->iGem, reported + (mode ? kQueuedPerWait : 1));
        EXPECT_LE(StaleTemps(root / "persistent"), 1);
        onDisk = stored->iGem;
    }
    EXPECT_GT(done, 0);

    // A run that is not killed starts from the same save and clears what the killed ones left.
    const testing_support::ProgramRun last =
        testing_support::RunProgram("save-soak-writer", {root.string(), "0"}, scratch.Path());
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(last.out, "loaded " + std::to_string(onDisk.value_or(8)) + "\n");
    EXPECT_EQ(StaleTemps(root / "persistent"), 0);
    std::cout << "save soak" << (mode ? " (" + std::string(mode) + ")" : "") << ": " << done
              << " kills, " << killedAfterASave << " after at least one save, " << savesReported
              << " saves reported, seed " << seed << "\n";
}

// The game saving back to back is killed at a random moment, again and again; every time, the
// save on disk reads whole, holds at least the last write reported done (at most the one under
// way), and the next run starts from exactly it. KEYHOLE_SOAK_ROUNDS and KEYHOLE_SOAK_SECONDS
// bound the run (`make soak` runs the long one).
TEST(SaveSoak, GameKilledDuringSavesAlwaysLeavesTheLastWholeSave) {
    Soak(nullptr);
}

// The same with saves made as play makes them: each record handed to the background writer,
// several before it has made one, and the game killed while the writer holds them.
TEST(SaveSoak, GameKilledWhileTheWriterHoldsRecordsLeavesTheLastWholeSave) {
    Soak("queued");
}

}  // namespace
