/*
 * Starts the built game as a child process with services configuration files written to a scratch
 * folder, and judges each run by its exit code and captured output. The helper points the child's
 * data home at that folder, so what a run saves there stays apart from the user's own data. Bad
 * configuration is checked through exit code and message, while the advert and store tests also
 * pass a scripted walkthrough and expect exit code 0.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/ScratchFolder.h"

extern char** environ;

namespace {

struct ProgramRun {
    // Stays -1 when the pipe or the spawn fails, a value no normal exit can give.
    int exitCode = -1;
    std::string output;
};

// Runs the game binary with `args` (no shell) and its data folder under `dataHome`, capturing
// standard output and error together.
ProgramRun RunKeyhole(const std::string& dataHome, std::vector<std::string> args) {
    std::vector<std::string> env{"XDG_DATA_HOME=" + dataHome};
    for (char** e = environ; *e; ++e) {
        // The inherited entry is dropped so that the child sees one value for the variable, the
        // one set above.
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
    }
    // The pointers refer to the strings' own buffers, so neither env nor args may change once
    // their pointers are collected. Both arrays must end in a null pointer.
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), std::string(KEYHOLE_BIN_DIR) + "/keyhole");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // read reports the end only when every write end is closed, so keeping this one open would
    // block the loop below for good. After a failed spawn the loop then ends at once.
    close(pipeFds[1]);
    char buffer[4096];
    // Drained before waitpid, because a child that fills the pipe would block in its write and
    // never exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, n);
    close(pipeFds[0]);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ServicesOptionTest, ABadFileStopsTheGameWithTheReason) {
    testing_support::ScratchFolder folder;
    const auto bad = folder.Write("bad.json", R"({"remote_config": {"sauce": 1}})");
    const ProgramRun badRun = RunKeyhole(folder.Path().string(), {"--services", bad.string()});
    EXPECT_EQ(badRun.exitCode, 2);
    EXPECT_NE(badRun.output.find("field 'remote_config.sauce': unknown field"), std::string::npos)
        << badRun.output;

    const ProgramRun missing =
        RunKeyhole(folder.Path().string(), {"--services", (folder.Path() / "none.json").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("no services configuration file"), std::string::npos);

    // An unknown field fails under remote_config, yet one under ads is accepted.
    const auto good = folder.Write("good.json", R"({"remote_config": {"source": "rc.json"},
        "ads": {"anything": true}})");
    const ProgramRun goodRun = RunKeyhole(
        folder.Path().string(), {"--headless", "--frames", "1", "--services", good.string()});
    EXPECT_EQ(goodRun.exitCode, 0) << goodRun.output;
    // The folder appears only if the child received the replaced XDG_DATA_HOME.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "keyhole")) << "data folder used";
}

// The first rewarded advert does not fill (no network at start): the shop's advert card is
// locked, its lock takes the taps on Watch, and the open card asks again until one fills.
TEST(ServicesOptionTest, FreeGoldComesBackOnceTheNetworkFillsAgain) {
    testing_support::ScratchFolder folder;
    const auto services = folder.Write("services.json", R"({"adverts": {
        "primary": {"rewarded": {"load_failures": 1, "duration_s": 1}},
        "secondary": {"rewarded": {"load_failures": 1}}}})");
    // Waiting for the advert to show and then to be gone keeps the claim until after its one
    // second. The claim is worth 4 coins, from 8 to 12.
    const auto walkthrough = folder.Write("FreeGold.json", R"({"scene": "TestHouse",
        "screen": [2340, 1080], "fresh": true, "steps": [
        {"wait": 1.5},
        {"click": "GameplayCanvas/CoinBoard"},
        {"until": {"popup": "shop"}, "timeout": 2},
        {"expect": {"shown": "UI/Shop/Panel/FreeGold/Lock", "coins": 8}},
        {"until": {"hidden": "UI/Shop/Panel/FreeGold/Lock"}, "timeout": 8},
        {"click": "UI/Shop/Panel/FreeGold/Watch"},
        {"until": {"popup": "free_golds"}, "timeout": 2},
        {"click": "UI/FreeGolds/Panel/Question/Watch"},
        {"until": {"advert": "rewarded"}, "timeout": 2},
        {"until": {"advert": "none"}, "timeout": 4},
        {"wait": 0.2},
        {"click": "UI/FreeGolds/Panel/Success/Claim"},
        {"until": {"coins": 12}, "timeout": 2}]})");
    const ProgramRun run = RunKeyhole(
        folder.Path().string(),
        {"--headless", "--services", services.string(), "--walkthrough", walkthrough.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// A coin pack paid for in a run that ended before it was granted: the store delivers it again
// when it comes up at the next start, and the coins arrive, once, with the success note.
TEST(ServicesOptionTest, ACoinPackPaidInAnInterruptedRunArrivesAtTheNextStart) {
    testing_support::ScratchFolder folder;
    const auto services = folder.Write("services.json", R"({"store": {"products": [
        {"id": "keyhole.gold.pack1", "price": "$0.99", "owned": true}]}})");
    // The 58 coins are the 8 a fresh game has in the test above plus the pack's 50. The further
    // wait would expose a late second grant, which would give 108.
    const auto walkthrough = folder.Write("Pending.json", R"({"scene": "TestHouse",
        "screen": [2340, 1080], "fresh": true, "steps": [
        {"until": {"coins": 58, "popup": "note"}, "timeout": 3},
        {"wait": 3}, {"expect": {"coins": 58}}]})");
    const ProgramRun run = RunKeyhole(
        folder.Path().string(),
        {"--headless", "--services", services.string(), "--walkthrough", walkthrough.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const auto granted = [&] {
        int n = 0;
        // Stepping one past each match keeps find from returning the same one again.
        for (std::size_t at = 0; (at = run.output.find("iGemToAdd 50", at)) != std::string::npos;
             ++at)
            ++n;
        return n;
    };
    EXPECT_EQ(granted(), 1) << run.output;
}

}  // namespace
