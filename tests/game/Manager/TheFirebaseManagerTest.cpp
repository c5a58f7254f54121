/*
 * Runs TheFirebaseManager together with TheFirebaseRemoteConfig in a small world and checks
 * start-up, fetching, applying to a GameConfig, event logging and tear-down. Most tests write a
 * JSON document, call Start(), pump frames with RunUntil() until an expected log line appears,
 * then inspect the config, the log and the recorded events. The log thus serves both as the signal
 * to stop waiting and as evidence of order and thread. RemoteConfig, Analytics and MainThread are
 * reached through shared static access, so each test has to put them back before the next one
 * runs. Settings must be complete before Start(), because that is where they are handed to the
 * service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/storage/Paths.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Manager/TheFirebaseRemoteConfig.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/GameConfig.h"
#include "support/LoopbackServer.h"
#include "support/ScratchFolder.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::ScratchFolder;

// Each value differs from the GameConfig default checked in ExpectDefaults(), for example 25
// against 39 for the skip price and false against true for ads. A value that was not applied
// therefore cannot pass for one that was.
const char* const kAllSix = R"({"enable_ads": false, "global_time_config_ads": 12.5,
    "gameplay_time_config_ads": 90, "hint_coin_price": 6, "free_coint_from_video_ad": 8,
    "skip_puzzle_coin_price": 25})";

// Every log line with the thread that wrote it.
class ThreadedLog {
  public:
    // The sink captures this, so the object must stay at one address for as long as it is
    // registered. The lock is needed because a line may be written from a thread other than the
    // one reading the log.
    ThreadedLog() {
        key = engine::Log::AddSink([this](const engine::LogLine& line) {
            std::lock_guard lock(mutex);
            lines.push_back({line.text, std::this_thread::get_id()});
        });
    }
    // Unregisters before the members are destroyed, so later log lines cannot reach a dead mutex
    // or vector.
    ~ThreadedLog() { engine::Log::RemoveSink(key); }

    // Returns a copy taken under the lock, which lets callers search it without holding up
    // writers. Count() and IndexOf() go through here and must not lock the mutex themselves, since
    // std::mutex is not recursive.
    std::vector<std::string> Texts() const {
        std::lock_guard lock(mutex);
        std::vector<std::string> texts;
        for (const auto& line : lines) texts.push_back(line.first);
        return texts;
    }
    // Counts lines that contain the part, not occurrences: a line holding it twice adds one. Short
    // parts match widely, so "Fetch" also counts "Fetch completed".
    int Count(const std::string& part) const {
        int count = 0;
        for (const auto& text : Texts()) count += text.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    /// Index of the first line containing `part`, or -1.
    int IndexOf(const std::string& part) const {
        const auto texts = Texts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].find(part) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    /// True when every line so far came from `thread`.
    bool AllFrom(std::thread::id thread) const {
        // An empty log gives true, so this proves something only alongside a check that lines were
        // written.
        std::lock_guard lock(mutex);
        for (const auto& line : lines) {
            if (line.second != thread) return false;
        }
        return true;
    }

  private:
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> lines;
    int key = 0;
};

// Members are destroyed in reverse order, so world goes first, while log, config and the scratch
// folder its components may use still exist. Keep world last when adding members.
class TheFirebaseManagerTest : public ::testing::Test {
  protected:
    // Only prepares settings; the service receives them in Start(). A test can therefore still
    // change the source, readiness or timeout in its own body.
    void SetUp() override {
        settings.delaySeconds = 0.01;
        settings.cacheDir = folder.Path() / "cache";
        settings.source = folder.Write("remote.json", kAllSix).string();
        engine::Analytics::Default().Configure(folder.Path() / "analytics.jsonl");
        engine::Analytics::Default().Clear();
        TheFirebaseRemoteConfig::SetTargetGameConfig(&config);
    }
    // Runs while the fixture's members are still alive. The target is cleared because config is
    // about to be destroyed and the static pointer would otherwise dangle into the next test.
    void TearDown() override {
        TheFirebaseRemoteConfig::SetTargetGameConfig(nullptr);
        engine::RemoteConfig::Default().Configure({});
        engine::Analytics::Default().Configure("");
        engine::Analytics::Default().Clear();
        engine::MainThread::Clear();
    }

    // The persistent managers' object: the manager and the component it starts.
    TheFirebaseManager* Start(const char* name = "Firebase") {
        engine::RemoteConfig::Default().Configure(settings);
        engine::Object* object = world.CreateObject(name);
        // The object stays inactive while it is assembled, so the manager already has its
        // ThisFirebaseRemoteConfig link when activation lets it start.
        object->SetActive(false);
        auto* remote = object->AddComponent<TheFirebaseRemoteConfig>();
        auto* manager = object->AddComponent<TheFirebaseManager>();
        manager->ThisFirebaseRemoteConfig = remote;
        object->SetActive(true);
        return manager;
    }

    // Runs frames until `done` holds or a few seconds of real time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        // A steady clock keeps the limit independent of changes to the system time.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the deadline and before any frame, so one that already
        // holds returns true without advancing the world. A false result means time ran out, which
        // is why callers wrap it in ASSERT_TRUE.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.Frame();
            // The short sleep gives background work and loopback servers time to progress instead
            // of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void RunFor(double seconds) {
        // The condition never holds, so this always runs to the deadline, and the false result is
        // expected. It is used to show that something does not happen in the given time.
        RunUntil([] { return false; }, seconds);
    }

    // Reports a bool and records no failure itself, so callers must wrap it in EXPECT_TRUE. Exact
    // float comparison works here because 20 and 180 are represented exactly.
    bool ExpectDefaults() const {
        return config.isEnableAds() && config.fGlobalTimeConfigAds() == 20.0f &&
               config.fGameplayTimeConfigAd() == 180.0f && config.iHintCoinPrice() == 4 &&
               config.iFreeCoinFromVideoAds() == 4 && config.iSkipPuzlzeCoinPrice() == 39;
    }

    ScratchFolder folder;
    engine::RemoteConfigSettings settings;
    GameConfig config;
    ThreadedLog log;
    engine::World world;
};

TEST_F(TheFirebaseManagerTest, StartUpRunsInOrderOnTheMainThreadAndAppliesAllSix) {
    TheFirebaseManager* manager = Start();
    EXPECT_FALSE(manager->isFirebaseInitialized) << "the readiness answer is asynchronous";
    // The skip price is the last of the six values in the order checked below, so once its line
    // appears the other five should have been logged too.
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice") > 0; }));

    const std::vector<std::string> order = {
        "Firebase initialized successfully.",
        "Fetch completed",
        "Fetch thành công!",
        "Đã kích hoạt cấu hình mới!",
        "isEnableAds false",
        "fGlobalTimeConfigAds 12.5",
        "fGameplayTimeConfigAd 90",
        "iHintCoinPrice 6",
        "iFreeCoinFromVideoAds 8",
        "iSkipPuzlzeCoinPrice 25",
    };
    // Starting at -1 makes a missing line fail as well: IndexOf() returns -1, which is not greater
    // than any earlier position. Equal positions fail too, so each entry needs a line of its own,
    // later than the previous one.
    int previous = -1;
    for (const auto& line : order) {
        const int at = log.IndexOf(line);
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
    EXPECT_TRUE(log.AllFrom(std::this_thread::get_id()));
    EXPECT_TRUE(manager->isFirebaseInitialized);
    EXPECT_EQ(manager->app, &engine::Analytics::Default());
    EXPECT_FALSE(config.isEnableAds());
    EXPECT_FLOAT_EQ(config.fGlobalTimeConfigAds(), 12.5f);
    EXPECT_FLOAT_EQ(config.fGameplayTimeConfigAd(), 90.0f);
    EXPECT_EQ(config.iHintCoinPrice(), 6);
    EXPECT_EQ(config.iFreeCoinFromVideoAds(), 8);
    EXPECT_EQ(config.iSkipPuzlzeCoinPrice(), 25);
    // Further frames give a second application the chance to show up before the count is taken.
    RunFor(0.1);
    EXPECT_EQ(log.Count("isEnableAds"), 1) << "applied once per start";
}

TEST_F(TheFirebaseManagerTest, RemoteSkipPriceArrivesFromALoopbackServer) {
    LoopbackServer server;
    server.server.Get("/rc.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kAllSix, "application/json");
    });
    ASSERT_TRUE(server.Start());
    // Replaces the file source from SetUp() with an HTTP one. The server is started first, because
    // its URL is needed here, and this must come before Start() passes the settings on.
    settings.source = server.Url("/rc.json");
    Start();
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice") > 0; }));
    EXPECT_EQ(config.iSkipPuzlzeCoinPrice(), 25);
}

TEST_F(TheFirebaseManagerTest, UnreachableOrBadSourcesKeepTheDefaults) {
    LoopbackServer server;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // The handler holds its answer for up to 3 seconds while the client's timeout is set to
        // 0.3 seconds below, so the client gives up first. The body would be valid, leaving the
        // delay as the only cause of failure.
        release.wait_for(lock, std::chrono::seconds(3), [&] { return released; });
        res.set_content(kAllSix, "application/json");
    });
    server.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // Leading spaces are legal in JSON, so this body of 3,145,730 bytes is a well-formed empty
        // object and can be refused only for its size.
        res.set_content(std::string(3 * 1024 * 1024, ' ') + "{}", "application/json");
    });
    ASSERT_TRUE(server.Start());
    // Started and stopped again to obtain a well-formed loopback URL on which nothing is
    // listening. The URL is taken before Stop(), while the server is still up.
    LoopbackServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string closedUrl = closed.Url("/rc.json");
    closed.Stop();

    // Each failure says why, after "Fetch completed" and after "Fetch thất bại.".
    struct Case {
        std::string source;
        std::string reason;
    };
    // The file cases isolate one reason each. The deep document has 100 balanced brackets, so its
    // syntax is valid and only the nesting is at fault. The NUL document starts with all six good
    // values, so a reader that stopped at the NUL would wrongly accept it.
    const Case cases[] = {
        {closedUrl, "could not fetch"},
        {server.Url("/missing.json"), "HTTP 404"},
        {server.Url("/slow"), "timed out"},
        {server.Url("/huge"), "larger than"},
        {"ftp://127.0.0.1/rc.json", "only a file path or an http(s) URL"},
        {folder.Write("garbage.json", "<html>not json</html>").string(), "not JSON"},
        {folder.Write("deep.json", std::string(100, '[') + std::string(100, ']')).string(),
         "nested too deeply"},
        {folder.Write("nul.json", std::string(kAllSix) + '\0' + "junk").string(), "a NUL byte"},
        {(folder.Path() / "absent.json").string(), "no such file"},
    };
    for (const auto& [source, reason] : cases) {
        // A new world and capture for each case keep the counts separate, so exactly one failure
        // line can be demanded each time. The config is shared by all cases, which means a value
        // leaking through in one of them would also show in those after it.
        engine::World fresh;
        engine::LogCapture capture;
        settings.source = source;
        settings.timeoutSeconds = 0.3;
        engine::RemoteConfig::Default().Configure(settings);
        engine::Object* object = fresh.CreateObject("Firebase");
        object->SetActive(false);
        auto* remote = object->AddComponent<TheFirebaseRemoteConfig>();
        object->AddComponent<TheFirebaseManager>()->ThisFirebaseRemoteConfig = remote;
        object->SetActive(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (capture.Count("Fetch thất bại.") == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            fresh.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(capture.Count("Fetch thất bại."), 1) << source;
        const auto texts = capture.Texts();
        const auto failed = std::find(texts.begin(), texts.end(), "Fetch thất bại.");
        const auto completed = std::find(texts.begin(), texts.end(), "Fetch completed");
        // Both searches need an exact line, and each match must have a line after it, because the
        // loop below dereferences that next position.
        ASSERT_TRUE(failed != texts.end() && std::next(failed) != texts.end()) << source;
        ASSERT_TRUE(completed != texts.end() && std::next(completed) != texts.end()) << source;
        // The reason is expected directly after both messages, so the same explanation is checked
        // twice, once for each place that reports the failure.
        for (auto after : {std::next(completed), std::next(failed)}) {
            EXPECT_TRUE(after->starts_with("Remote configuration fetch failed: ")) << *after;
            EXPECT_NE(after->find(reason), std::string::npos) << *after;
        }
        EXPECT_EQ(capture.Count("isEnableAds"), 0) << source;
        EXPECT_TRUE(ExpectDefaults()) << source;
    }
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    release.notify_all();
}

TEST_F(TheFirebaseManagerTest, FailedReadinessLeavesDefaultsAndDropsEvents) {
    // Readiness is part of the settings and has to be set before Start() configures the service.
    settings.readiness = engine::ServiceReadiness::UnavailableMissing;
    TheFirebaseManager* manager = Start();
    ASSERT_TRUE(RunUntil([&] { return log.Count("Could not resolve") > 0; }));
    EXPECT_EQ(log.Count("Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    // Absence can only be shown by waiting: these extra frames would let a fetch begin if failed
    // readiness did not prevent it.
    RunFor(0.1);
    EXPECT_EQ(log.Count("Fetch"), 0) << "no remote configuration without the platform";
    EXPECT_FALSE(manager->isFirebaseInitialized);
    EXPECT_TRUE(ExpectDefaults());
    // The call is still allowed without initialisation; it leaves one warning in the log and no
    // event in Analytics.
    manager->LogFinishGame();
    EXPECT_EQ(log.Count("Firebase not initialized. Event not logged: finish_game"), 1);
    EXPECT_TRUE(engine::Analytics::Default().Events().empty());
}

TEST_F(TheFirebaseManagerTest, NumbersAreNarrowedAndTruncatedTowardZero) {
    // Covers conversion as well as rounding. The strings "true" and "0.1" are accepted for a bool
    // and a float. Integers drop their fraction towards zero, so 4.9 gives 4, -0.5 gives 0 and
    // -7.9 gives -7, where rounding down would give -1 and -8.
    folder.Write("remote.json", R"({"enable_ads": "true", "global_time_config_ads": -3.75,
        "gameplay_time_config_ads": "0.1", "hint_coin_price": 4.9,
        "free_coint_from_video_ad": -0.5, "skip_puzzle_coin_price": -7.9})");
    Start();
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice") > 0; }));
    EXPECT_TRUE(config.isEnableAds());
    EXPECT_FLOAT_EQ(config.fGlobalTimeConfigAds(), -3.75f);
    EXPECT_FLOAT_EQ(config.fGameplayTimeConfigAd(), 0.1f);
    EXPECT_EQ(config.iHintCoinPrice(), 4);
    EXPECT_EQ(config.iFreeCoinFromVideoAds(), 0);
    EXPECT_EQ(config.iSkipPuzlzeCoinPrice(), -7) << "no range check";
    EXPECT_EQ(log.Count("fGameplayTimeConfigAd 0.1"), 1);
}

TEST_F(TheFirebaseManagerTest, AnUnreadableValueLeavesAllSixUnapplied) {
    // Each document pairs one unreadable value with at least one good value that differs from its
    // default, so applying only the readable part would be noticed. 1e12 does not fit a 32-bit
    // integer, and 1e300 is far above the largest float, about 3.4e38.
    const char* documents[] = {
        R"({"enable_ads": "maybe", "skip_puzzle_coin_price": 25})",
        R"({"enable_ads": false, "hint_coin_price": "cheap", "skip_puzzle_coin_price": 25})",
        R"({"enable_ads": false, "global_time_config_ads": true, "skip_puzzle_coin_price": 25})",
        R"({"enable_ads": false, "skip_puzzle_coin_price": [25]})",
        R"({"enable_ads": false, "free_coint_from_video_ad": 1e12, "skip_puzzle_coin_price": 25})",
        R"({"enable_ads": false, "gameplay_time_config_ads": 1e300, "skip_puzzle_coin_price": 25})",
    };
    for (const char* document : documents) {
        engine::World fresh;
        engine::LogCapture capture;
        folder.Write("remote.json", document);
        // Clears what the previous document may have left under cacheDir before the service is
        // configured again, so each round depends on its own document alone.
        std::filesystem::remove_all(settings.cacheDir);
        engine::RemoteConfig::Default().Configure(settings);
        engine::Object* object = fresh.CreateObject("Firebase");
        object->SetActive(false);
        auto* remote = object->AddComponent<TheFirebaseRemoteConfig>();
        object->AddComponent<TheFirebaseManager>()->ThisFirebaseRemoteConfig = remote;
        object->SetActive(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (capture.Count("cannot be read") == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            fresh.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(capture.Count("cannot be read as its type; no value applied."), 1) << document;
        // No value line may appear at all, even for keys that come before the bad one: reading all
        // six has to succeed before the first is applied.
        EXPECT_EQ(capture.Count("isEnableAds"), 0) << document;
        EXPECT_TRUE(ExpectDefaults()) << document;
    }
}

TEST_F(TheFirebaseManagerTest, KeysTheDocumentLacksKeepTheirValues) {
    // Two keys are present, in a different order from kAllSix, and four are absent. The absent
    // ones must keep the GameConfig defaults, such as 4 for the hint price, rather than become
    // zero.
    folder.Write("remote.json", R"({"skip_puzzle_coin_price": 25, "enable_ads": false})");
    Start();
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice") > 0; }));
    EXPECT_EQ(config.iSkipPuzlzeCoinPrice(), 25);
    EXPECT_FALSE(config.isEnableAds());
    EXPECT_EQ(config.iHintCoinPrice(), 4);
    EXPECT_FLOAT_EQ(config.fGlobalTimeConfigAds(), 20.0f);
}

TEST_F(TheFirebaseManagerTest, EventsBeforeInitialisationAreDroppedWithOneWarningEach) {
    TheFirebaseManager* manager = Start();
    // No frame has run since Start(), so readiness has not been delivered yet and these three
    // calls meet an uninitialised manager.
    manager->LogPuzzleSkip("puzzle_07");
    manager->LogWatchHint("hint_3");
    manager->LogInAppPurchase("coins_100", "Pile of gold", 0.99);
    EXPECT_EQ(log.Count("Firebase not initialized. Event not logged: puzzle_skip"), 1);
    EXPECT_EQ(log.Count("Firebase not initialized. Event not logged: watch_hint"), 1);
    EXPECT_EQ(log.Count("Firebase not initialized. Event not logged: purchase"), 1);
    EXPECT_EQ(log.Count("Firebase not initialized."), 3);

    // Waits for initialisation before looking at the events: if the three dropped calls had been
    // queued, this is when they could surface.
    ASSERT_TRUE(RunUntil([&] { return manager->isFirebaseInitialized; }));
    EXPECT_TRUE(engine::Analytics::Default().Events().empty()) << "nothing was queued";

    manager->LogLevelCompletion(3, 41.5f);
    manager->LogRoomUnlock("kitchen");
    manager->LogPuzzleSkip("puzzle_07");
    manager->LogWatchAd("admob");
    manager->LogFinishGame();
    manager->LogWatchHint("hint_3");
    manager->LogInAppPurchase("coins_100", "Pile of gold", 0.99);
    // Still the three warnings from before, so none of the seven calls after initialisation was
    // dropped.
    EXPECT_EQ(log.Count("Firebase not initialized."), 3);

    using Value = std::variant<std::string, std::int64_t, double>;
    // Parameters are kept as an ordered list because the comparison below goes by position.
    // Comparing variants checks the held type too, so a level number stored as the double 3.0
    // would not equal the integer 3.
    struct Expected {
        std::string event;
        std::vector<std::pair<std::string, Value>> parameters;
    };
    const std::vector<Expected> expected = {
        {"level_completion", {{"level_number", std::int64_t{3}}, {"time_taken", 41.5}}},
        {"room_unlock", {{"room", std::string("kitchen")}}},
        {"puzzle_skip", {{"skip", std::string("puzzle_07")}}},
        {"watch_ad", {{"ad_network", std::string("admob")}}},
        {"finish_game", {{"game_status", std::string("finished")}}},
        {"watch_hint", {{"hint", std::string("hint_3")}}},
        {"purchase",
         {{"item_id", std::string("coins_100")},
          {"item_name", std::string("Pile of gold")},
          {"value", 0.99}}},
    };
    const auto events = engine::Analytics::Default().Events();
    // Must stop the test on a mismatch, since the loop indexes both lists with the same position.
    // The parameter count below is asserted for the same reason.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].name, expected[i].event);
        ASSERT_EQ(events[i].parameters.size(), expected[i].parameters.size()) << events[i].name;
        for (std::size_t p = 0; p < expected[i].parameters.size(); ++p) {
            EXPECT_EQ(events[i].parameters[p].name, expected[i].parameters[p].first);
            EXPECT_EQ(events[i].parameters[p].value, expected[i].parameters[p].second)
                << events[i].name << "." << events[i].parameters[p].name;
        }
    }
    // Checks that the event also reached the file given to Configure() in SetUp(), not only the
    // list in memory.
    EXPECT_NE(folder.Read("analytics.jsonl").find("\"item_name\":\"Pile of gold\""),
              std::string::npos);
}

TEST_F(TheFirebaseManagerTest, RealTimeUpdateActivatesButDoesNotApply) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice") > 0; }));
    // Only two values change from the first document, the hint price from 6 to 2 and the skip
    // price from 25 to 30. The update message must therefore name just those two keys. The file is
    // rewritten before the notification so the new content is there to be fetched.
    folder.Write("remote.json", R"({"enable_ads": false, "global_time_config_ads": 12.5,
        "gameplay_time_config_ads": 90, "hint_coin_price": 2, "free_coint_from_video_ad": 8,
        "skip_puzzle_coin_price": 30})");
    engine::RemoteConfig::Default().NotifyServerUpdate();
    ASSERT_TRUE(RunUntil([&] { return log.Count("Remote data loaded and ready") > 0; }));
    EXPECT_EQ(log.Count("Auto-fetch has received a new config. Updated keys: hint_coin_price, "
                        "skip_puzzle_coin_price"),
              1);
    // IndexOf() gives -1 for a missing line, which would satisfy this comparison, so it relies on
    // the count above having found the update message.
    EXPECT_LT(log.IndexOf("Auto-fetch"),
              log.IndexOf("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(engine::RemoteConfig::Default().GetDouble("skip_puzzle_coin_price"), 30.0)
        << "activated";
    EXPECT_EQ(config.iSkipPuzlzeCoinPrice(), 25) << "not applied during the run";
    EXPECT_EQ(config.iHintCoinPrice(), 6);
    EXPECT_EQ(log.Count("iSkipPuzlzeCoinPrice"), 1);
    EXPECT_TRUE(log.AllFrom(std::this_thread::get_id()));

    // With the source gone, the next notification leads to a fetch that cannot succeed, which
    // exercises the listener's error message.
    std::filesystem::remove(settings.source);
    engine::RemoteConfig::Default().NotifyServerUpdate();
    ASSERT_TRUE(RunUntil([&] { return log.Count("Error occurred while listening") > 0; }));
    EXPECT_EQ(log.Count("Error occurred while listening: NotFetched"), 1);
}

TEST_F(TheFirebaseManagerTest, ActivatedValuesOutliveTheRunButApplyOnlyAfterAFetch) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice 25") > 0; }));
    world.Destroy(world.FindObject("Firebase"));
    world.Frame();

    // The next run finds the server out of reach: the service still holds what it activated,
    // but the game applies only after its own fetch succeeds, so the defaults stay.
    std::filesystem::remove(settings.source);
    // A new config is needed because the fixture's one already holds 25 from the first run and
    // could not show whether the default was kept.
    GameConfig nextRun;
    TheFirebaseRemoteConfig::SetTargetGameConfig(&nextRun);
    Start();
    // Read before any frame of the second run and after its source was removed, so the 25 can only
    // come from the first run's activation.
    EXPECT_EQ(engine::RemoteConfig::Default().GetDouble("skip_puzzle_coin_price"), 25.0);
    ASSERT_TRUE(RunUntil([&] { return log.Count("Fetch thất bại.") > 0; }));
    EXPECT_EQ(nextRun.iSkipPuzlzeCoinPrice(), 39);
    // The log spans both runs, so a count of one means the second run applied nothing.
    EXPECT_EQ(log.Count("iSkipPuzlzeCoinPrice"), 1);
    // nextRun ends with this function, while the fixture's world and its components live on until
    // later. The target is moved back first so that it does not point to a destroyed object.
    TheFirebaseRemoteConfig::SetTargetGameConfig(&config);
}

TEST_F(TheFirebaseManagerTest, DuplicateDoesNotInitialiseAndDestroyedListenerIsQuiet) {
    Start("First");
    engine::Object* second = world.CreateObject("Second");
    // Added to an active object and without a remote configuration link. As the second manager in
    // the world, it is expected to take its whole object away, not just to stay idle.
    second->AddComponent<TheFirebaseManager>();
    ASSERT_TRUE(RunUntil([&] { return log.Count("iSkipPuzlzeCoinPrice") > 0; }));
    RunFor(0.1);
    EXPECT_EQ(log.Count("Firebase initialized successfully."), 1);
    EXPECT_EQ(world.FindObject("Second"), nullptr);

    world.Destroy(world.FindObject("First"));
    world.Frame();
    // The price 1 differs from the active 25, so a listener that was still attached would have a
    // changed key to report.
    folder.Write("remote.json", R"({"skip_puzzle_coin_price": 1})");
    engine::RemoteConfig::Default().NotifyServerUpdate();
    // A quiet log is the expected result, so the test waits a fixed time instead of for a message.
    RunFor(0.2);
    EXPECT_EQ(log.Count("Auto-fetch"), 0);
}

}  // namespace

namespace {

TEST(TheFirebaseDataManagerTest, AppliesToTheDataManagersGameConfig) {
    ScratchFolder folder;
    // The root is moved into the scratch folder before TheDataManager exists, so data resolved
    // through Paths stays out of the real location.
    engine::Paths::SetRoot(folder.Path() / "data");
    engine::RemoteConfigSettings settings;
    settings.delaySeconds = 0.01;
    settings.cacheDir = folder.Path() / "cache";
    settings.source = folder.Write("remote.json", kAllSix).string();
    engine::RemoteConfig::Default().Configure(settings);
    {
        // The inner block destroys the world, and with it the managers, before the shared services
        // are reset and the scratch folder goes away. The data pointer is valid only inside it.
        engine::World world;
        engine::Object* managers = world.CreateObject("Managers");
        managers->SetActive(false);
        // SetTargetGameConfig() is not called in this test, so the values have to reach the
        // GAME_CONFIG owned by this component without help from the test.
        TheDataManager* data = managers->AddComponent<TheDataManager>();
        auto* remote = managers->AddComponent<TheFirebaseRemoteConfig>();
        managers->AddComponent<TheFirebaseManager>()->ThisFirebaseRemoteConfig = remote;
        managers->SetActive(true);
        // Confirms the starting value that the loop below uses as its sign that nothing has been
        // applied yet.
        EXPECT_EQ(data->GAME_CONFIG.iSkipPuzlzeCoinPrice(), 39);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Ends as soon as the price is no longer 39, or after 10 seconds. A timeout is not
        // reported here but shows up in the next check, where 39 is not 25.
        while (data->GAME_CONFIG.iSkipPuzlzeCoinPrice() == 39 &&
               std::chrono::steady_clock::now() < deadline) {
            world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(data->GAME_CONFIG.iSkipPuzlzeCoinPrice(), 25);
        EXPECT_FALSE(data->GAME_CONFIG.isEnableAds());
    }
    // There is no fixture to clean up after this test, so the shared state it touched is reset by
    // hand once the world is gone.
    engine::RemoteConfig::Default().Configure({});
    engine::MainThread::Clear();
    TheEventManager::ClearAllForTests();
    engine::Paths::SetRoot({});
}

}  // namespace
