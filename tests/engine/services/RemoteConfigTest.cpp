/*
 * Tests RemoteConfig from fetching a JSON document to reading typed values. A fetch takes the
 * document from a file or an HTTP server and holds it as fetched; Activate makes it the readable
 * set, and a cache folder carries both stages into the next run. Answers are queued for the main
 * thread, so a test has to drain that queue before it can see one. The fixture's FetchNow and
 * ActivateNow wrap this wait, and a local server supplies the slow, oversized and failing replies.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"
#include "engine/services/RemoteConfig.h"
#include "support/LoopbackServer.h"
#include "support/MainThreadPump.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using testing_support::DrainFor;
using testing_support::DrainUntil;
using testing_support::LoopbackServer;
using testing_support::ScratchFolder;

// Gives each test a configured RemoteConfig whose source is a small file in a scratch folder.
// Tests change the server's answer by rewriting remote.json, or change settings and call Configure
// again.
class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test thread plays the main thread, so callbacks run only while it drains the queue.
        // Tasks left by an earlier test are dropped first.
        MainThread::SetMainThread();
        MainThread::Clear();
        // Short enough to keep tests quick, yet above zero so that a test can tell a delayed
        // answer from an immediate one.
        settings.delaySeconds = 0.01;
        settings.cacheDir = folder.Path() / "cache";
        settings.source = folder
                              .Write("remote.json", R"({"enable_ads": false,
            "skip_puzzle_coin_price": 25, "global_time_config_ads": 12.5})")
                              .string();
        config.Configure(settings);
    }
    // Queued callbacks may refer to locals of the test that just ended, so they must not run
    // later.
    void TearDown() override { MainThread::Clear(); }

    // Runs one fetch to its delivery and checks that it came on the main thread.
    RemoteConfigFetchResult FetchNow(std::optional<double> expiration = std::nullopt) {
        // Stays empty until the callback runs, which tells no answer yet apart from a failed
        // fetch.
        std::optional<RemoteConfigFetchResult> got;
        std::thread::id ranOn;
        auto done = [&](const RemoteConfigFetchResult& result) {
            got = result;
            ranOn = std::this_thread::get_id();
        };
        if (expiration) {
            config.Fetch(*expiration, done);
        } else {
            // Without an expiration the default policy applies and may answer from the cache;
            // FetchNow(0.0) asks the source.
            config.Fetch(done);
        }
        EXPECT_TRUE(DrainUntil([&] { return got.has_value(); }, 15.0));
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // After a timeout the expectation above has already failed; a default result is returned
        // so the caller does not read an empty optional.
        return got.value_or(RemoteConfigFetchResult{});
    }

    // Returns whether the activation changed the readable values. A timeout also gives false, but
    // fails the test as well.
    bool ActivateNow() {
        std::optional<bool> got;
        config.Activate([&](bool activated) {
            EXPECT_TRUE(MainThread::IsMainThread());
            got = activated;
        });
        EXPECT_TRUE(DrainUntil([&] { return got.has_value(); }));
        return got.value_or(false);
    }

    // Members are destroyed in reverse order, so config goes before the folder that holds its
    // source and cache.
    ScratchFolder folder;
    RemoteConfigSettings settings;
    RemoteConfig config;
};

TEST_F(RemoteConfigTest, ReadinessAnswersOnTheMainThreadAfterTheDelay) {
    for (auto status : {ServiceReadiness::Available, ServiceReadiness::UnavailableMissing}) {
        config.SetReadiness(status);
        std::optional<ServiceReadiness> got;
        config.CheckReadiness([&](ServiceReadiness answer) {
            EXPECT_TRUE(MainThread::IsMainThread());
            got = answer;
        });
        // Drains once, right after the request. Nothing may arrive yet, because the 10 ms delay
        // applies to the answer for either status.
        MainThread::Drain();
        EXPECT_FALSE(got.has_value()) << "answered without the service's delay";
        ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, status);
    }
    EXPECT_EQ(ServiceReadinessName(ServiceReadiness::UnavailableMissing), "UnavailableMissing");
}

TEST_F(RemoteConfigTest, FetchedValuesReadOnlyOnceActivated) {
    const auto fetched = FetchNow();
    ASSERT_TRUE(fetched.ok) << fetched.error;
    // The fetch succeeded, but its values stay hidden until activation: the key reads as not
    // remote and the typed read is empty.
    EXPECT_FALSE(config.GetValue("skip_puzzle_coin_price").IsRemote());
    EXPECT_FALSE(config.GetDouble("skip_puzzle_coin_price").has_value());

    EXPECT_TRUE(ActivateNow());
    EXPECT_EQ(config.GetDouble("skip_puzzle_coin_price"), 25.0);
    EXPECT_EQ(config.GetLong("skip_puzzle_coin_price"), 25);
    EXPECT_EQ(config.GetBoolean("enable_ads"), false);
    EXPECT_EQ(config.GetDouble("global_time_config_ads"), 12.5);
    EXPECT_EQ(config.GetString("global_time_config_ads"), "12.5");
    EXPECT_FALSE(config.GetBoolean("no_such_key").has_value());
    // Keys come back sorted; in the document global_time_config_ads stands last.
    EXPECT_EQ(config.Keys(), (std::vector<std::string>{"enable_ads", "global_time_config_ads",
                                                       "skip_puzzle_coin_price"}));
    EXPECT_GT(config.Info().fetchTimeMs, 0);

    // Activating again reports false, since the fetched set was already taken over.
    EXPECT_FALSE(ActivateNow()) << "nothing new was fetched";
}

TEST_F(RemoteConfigTest, FetchesFromALoopbackServer) {
    LoopbackServer server;
    server.server.Get("/config.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"hint_coin_price": 7})", "application/json");
    });
    ASSERT_TRUE(server.Start());
    settings.source = server.Url("/config.json");
    config.Configure(settings);
    const auto fetched = FetchNow();
    ASSERT_TRUE(fetched.ok) << fetched.error;
    ASSERT_TRUE(ActivateNow());
    EXPECT_EQ(config.GetDouble("hint_coin_price"), 7.0);
}

TEST_F(RemoteConfigTest, BadSourcesFailWithoutTouchingTheActiveValues) {
    // Sets the baseline of 25 that must survive each failing source below.
    ASSERT_TRUE(FetchNow().ok);
    ASSERT_TRUE(ActivateNow());

    LoopbackServer server;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    // Holds the reply for up to 3 seconds, far beyond the client's 0.3 second timeout, unless the
    // test releases it earlier.
    server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        release.wait_for(lock, std::chrono::seconds(3), [&] { return released; });
        res.set_content("{}", "application/json");
    });
    server.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"a\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}",
                        "application/json");
    });
    server.server.Get("/gone",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // The parser would stop at the NUL and take the object before it.
    const std::string nulTail = std::string("{\"skip_puzzle_coin_price\": 1}") + '\0' + "junk";
    // The object before the NUL is 29 bytes long, so the NUL sits at offset 29 counted from zero.
    // If that object were accepted, the price would become 1 instead of 25.
    server.server.Get("/nul", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(nulTail, "application/json");
    });
    ASSERT_TRUE(server.Start());

    struct Case {
        std::string source;
        std::string reason;
    };
    // Each row gives a source and a part of the error it must produce. The padded huge.json ends
    // in a valid object, so it has to fail on size and not on syntax. A folder counts as a missing
    // file.
    const Case cases[] = {
        {folder.Write("text.json", "this is not json {").string(), "not JSON"},
        {folder.Write("array.json", "[1, 2, 3]").string(), "not a JSON object"},
        {folder.Write("empty.json", "").string(), "not JSON"},
        {folder.Write("huge.json", std::string(2 * 1024 * 1024, ' ') + "{}").string(),
         "larger than"},
        {(folder.Path() / "missing.json").string(), "no such file"},
        {folder.Path().string(), "no such file"},
        {server.Url("/huge"), "larger than"},
        {server.Url("/slow"), "timed out"},
        {server.Url("/gone"), "HTTP 500"},
        {"ftp://127.0.0.1/remote.json", "only a file path or an http(s) URL"},
        {"", "no remote configuration source"},
        {folder.Write("nul.json", nulTail).string(), "not JSON (a NUL byte at byte 29)"},
        {server.Url("/nul"), "not JSON (a NUL byte at byte 29)"},
    };
    for (const auto& c : cases) {
        // Starts from the good settings each time, so only the source and the timeout differ and
        // the cache folder stays the same.
        RemoteConfigSettings bad = settings;
        bad.source = c.source;
        bad.timeoutSeconds = 0.3;
        config.Configure(bad);
        // Zero expiration is essential: the baseline fetch is still fresh, and the default policy
        // could answer from it without touching the bad source.
        const auto result = FetchNow(0.0);
        EXPECT_FALSE(result.ok) << c.source;
        EXPECT_NE(result.error.find(c.reason), std::string::npos)
            << c.source << " gave: " << result.error;
        EXPECT_FALSE(config.Info().lastFetchOk);
        // A failed fetch leaves nothing waiting to be activated.
        EXPECT_FALSE(ActivateNow());
        EXPECT_EQ(config.GetDouble("skip_puzzle_coin_price"), 25.0) << c.source;
    }
    {
        std::lock_guard lock(mutex);
        // Set under the mutex so that the waiting handler cannot miss it between testing the flag
        // and going to sleep. It lets the handler return before its 3 seconds are up.
        released = true;
    }
    release.notify_all();
}

TEST_F(RemoteConfigTest, DeeplyNestedDocumentIsRefused) {
    // 100,000 nested arrays, 200,000 bytes in all. The text is balanced and valid JSON, so depth
    // is the one thing wrong with it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    settings.source = folder.Write("deep.json", "{\"a\":" + deep + "}").string();
    config.Configure(settings);
    const auto result = FetchNow(0.0);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("nested too deeply"), std::string::npos) << result.error;

    // Brackets inside strings are only text.
    settings.source = folder.Write("text.json", "{\"a\": \"" + deep + "\\\"[\"}").string();
    // This document is slightly larger than the refused one and passes, so size was not the
    // reason. The escaped quote before the last bracket must not end the string, or that bracket
    // would count as nesting.
    config.Configure(settings);
    EXPECT_TRUE(FetchNow(0.0).ok);
}

TEST_F(RemoteConfigTest, UnavailableServiceRefusesToFetch) {
    // The source file is still good; readiness alone makes the fetch fail, and the error names the
    // status.
    settings.readiness = ServiceReadiness::UnavailableOther;
    config.Configure(settings);
    const auto result = FetchNow(0.0);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("UnavailableOther"), std::string::npos) << result.error;
}

TEST_F(RemoteConfigTest, DefaultPolicyAnswersFromTheCacheZeroExpirationAsksTheServer) {
    ASSERT_TRUE(FetchNow().ok);
    ASSERT_TRUE(ActivateNow());
    folder.Write("remote.json", R"({"skip_puzzle_coin_price": 30})");

    // The first fetch has not expired, so the rewritten file is not consulted: the result is
    // marked as cached, nothing new can be activated and the price stays 25.
    const auto cached = FetchNow();
    EXPECT_TRUE(cached.ok);
    EXPECT_TRUE(cached.fromCache);
    EXPECT_FALSE(ActivateNow());
    EXPECT_EQ(config.GetDouble("skip_puzzle_coin_price"), 25.0);

    const auto fresh = FetchNow(0.0);
    EXPECT_TRUE(fresh.ok);
    EXPECT_FALSE(fresh.fromCache);
    EXPECT_TRUE(ActivateNow());
    EXPECT_EQ(config.GetDouble("skip_puzzle_coin_price"), 30.0);
    // Activation replaces the whole set and does not merge. The new document has no enable_ads, so
    // the old value is gone.
    EXPECT_FALSE(config.GetValue("enable_ads").IsRemote());
}

TEST_F(RemoteConfigTest, CacheCarriesValuesIntoTheNextRun) {
    ASSERT_TRUE(FetchNow().ok);
    ASSERT_TRUE(ActivateNow());
    folder.Write("remote.json", R"({"skip_puzzle_coin_price": 30})");
    // Leaves two stages in the cache: 25 activated and 30 fetched but still waiting.
    ASSERT_TRUE(FetchNow(0.0).ok);  // fetched, not activated

    // A second object on the same cache folder stands for a restart. Its activated values are
    // readable right after Configure, with no fetch and no draining.
    RemoteConfig nextRun;
    nextRun.Configure(settings);
    EXPECT_EQ(nextRun.GetDouble("skip_puzzle_coin_price"), 25.0) << "activated values are kept";
    std::optional<bool> activated;
    nextRun.Activate([&](bool changed) { activated = changed; });
    ASSERT_TRUE(DrainUntil([&] { return activated.has_value(); }));
    EXPECT_TRUE(*activated) << "fetched values wait for the next activation";
    EXPECT_EQ(nextRun.GetDouble("skip_puzzle_coin_price"), 30.0);
}

TEST_F(RemoteConfigTest, DamagedCacheIsIgnoredWithAWarning) {
    // Three kinds of damage: text that is not JSON, a section of the wrong type, and an object
    // with both sections absent. Each leaves the values empty and gives one warning.
    for (const char* text : {"garbage", R"({"fetched": [], "active": {}})", "{}"}) {
        folder.Write("cache/" + std::string(RemoteConfig::kCacheFileName), text);
        // Created anew in each round, and before Configure, so the count covers just this one
        // load.
        LogCapture log;
        RemoteConfig nextRun;
        nextRun.Configure(settings);
        EXPECT_TRUE(nextRun.Keys().empty()) << text;
        EXPECT_EQ(log.Count("cache is unreadable"), 1) << text;
    }
}

TEST_F(RemoteConfigTest, ServerUpdateReachesListenersOnTheMainThreadWithoutActivating) {
    ASSERT_TRUE(FetchNow().ok);
    ASSERT_TRUE(ActivateNow());
    std::vector<RemoteConfigUpdate> heard;
    // Stands for an object that owns a listener. Once it is reset, its LifeToken has expired and
    // the listener tied to it must stay silent.
    auto owner = std::make_shared<int>(0);
    int dropped = 0;
    config.AddUpdateListener([&](const RemoteConfigUpdate& update) {
        EXPECT_TRUE(MainThread::IsMainThread());
        heard.push_back(update);
    });
    config.AddUpdateListener([&](const RemoteConfigUpdate&) { ++dropped; }, LifeToken(owner));
    const int removed = config.AddUpdateListener([&](const RemoteConfigUpdate&) { ++dropped; });
    config.RemoveUpdateListener(removed);
    owner.reset();

    // Compared with the fetched document, enable_ads is unchanged, the price goes from 25 to 20,
    // hint_coin_price is new and global_time_config_ads is gone. The update therefore names three
    // keys, removed ones included.
    folder.Write("remote.json", R"({"enable_ads": false, "skip_puzzle_coin_price": 20,
        "hint_coin_price": 2})");
    config.NotifyServerUpdate();
    ASSERT_TRUE(DrainUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].error, RemoteConfigUpdateError::None);
    EXPECT_EQ(heard[0].updatedKeys,
              (std::vector<std::string>{"global_time_config_ads", "hint_coin_price",
                                        "skip_puzzle_coin_price"}));
    EXPECT_EQ(config.GetDouble("skip_puzzle_coin_price"), 25.0) << "announced, not activated";
    EXPECT_TRUE(ActivateNow());
    EXPECT_EQ(config.GetDouble("skip_puzzle_coin_price"), 20.0);

    // With the source gone the listener is still called, but with an error and no keys.
    std::filesystem::remove(settings.source);
    config.NotifyServerUpdate();
    ASSERT_TRUE(DrainUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard[1].error, RemoteConfigUpdateError::NotFetched);
    EXPECT_EQ(RemoteConfigUpdateErrorName(heard[1].error), "NotFetched");
    EXPECT_TRUE(heard[1].updatedKeys.empty());
    // Neither the listener with the expired owner nor the removed one heard either notification.
    EXPECT_EQ(dropped, 0);
}

TEST_F(RemoteConfigTest, PollingAnnouncesAChangedDocumentOnce) {
    settings.realtimePollSeconds = 0.02;
    config.Configure(settings);
    ASSERT_TRUE(FetchNow().ok);
    ASSERT_TRUE(ActivateNow());
    std::vector<RemoteConfigUpdate> heard;
    config.AddUpdateListener([&](const RemoteConfigUpdate& update) { heard.push_back(update); });
    // Long enough for several polls at 0.02 second intervals, none of which may announce an
    // unchanged document.
    DrainFor(0.1);
    EXPECT_TRUE(heard.empty()) << "nothing changed on the server";
    folder.Write("remote.json", R"({"enable_ads": true})");
    ASSERT_TRUE(DrainUntil([&] { return !heard.empty(); }));
    // Further polls see the same new document. It was never activated and so still differs from
    // the active values, yet it must not be announced again.
    DrainFor(0.15);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].updatedKeys,
              (std::vector<std::string>{"enable_ads", "global_time_config_ads",
                                        "skip_puzzle_coin_price"}));
}

TEST_F(RemoteConfigTest, ReconfiguringDropsAnswersNotYetDelivered) {
    bool called = false;
    config.Fetch(0.0, [&](const RemoteConfigFetchResult&) { called = true; });
    // Waits for the background work without draining the queue, so the answer is finished but not
    // yet delivered when Configure is called.
    ASSERT_TRUE(config.WaitIdle(5000));
    config.Configure(settings);
    // Would run the old answer if Configure had not made it void.
    MainThread::Drain();
    EXPECT_FALSE(called);

    auto owner = std::make_shared<int>(0);
    config.CheckReadiness([&](ServiceReadiness) { called = true; }, LifeToken(owner));
    // The owner goes away while the answer is still held back by the delay; draining for 0.1
    // seconds then runs well past the 10 ms.
    owner.reset();
    DrainFor(0.1);
    EXPECT_FALSE(called) << "the caller is gone";
}

TEST(RemoteConfigValueTest, TypedReads) {
    using nlohmann::json;
    // The expected result of each typed read; nullopt means the value cannot be read as that type.
    struct Case {
        json value;
        std::optional<bool> boolean;
        std::optional<double> number;
        std::optional<std::int64_t> whole;
    };
    // Only true, false, 0 and 1 read as booleans, also as text and in any case. Whole reads need
    // an integral value in the int64 range: 25.0 gives 25, while 4.9 is not rounded. 1e300 and
    // 18446744073709551615, which is 2^64 - 1, are too large and read as double alone. Number text
    // must be used up entirely and be finite, so 12.5x, nan and inf fail.
    const Case cases[] = {
        {true, true, std::nullopt, std::nullopt},
        {false, false, std::nullopt, std::nullopt},
        {0, false, 0.0, 0},
        {1, true, 1.0, 1},
        {25, std::nullopt, 25.0, 25},
        {4.9, std::nullopt, 4.9, std::nullopt},
        {-0.5, std::nullopt, -0.5, std::nullopt},
        {25.0, std::nullopt, 25.0, 25},
        {1e300, std::nullopt, 1e300, std::nullopt},
        {"TRUE", true, std::nullopt, std::nullopt},
        {"0", false, 0.0, 0},
        {"12.5", std::nullopt, 12.5, std::nullopt},
        {"12.5x", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {nullptr, std::nullopt, std::nullopt, std::nullopt},
        {json::array({1}), std::nullopt, std::nullopt, std::nullopt},
        {json::object({{"a", 1}}), std::nullopt, std::nullopt, std::nullopt},
        {18446744073709551615ull, std::nullopt, 18446744073709551615.0, std::nullopt},
    };
    for (const auto& c : cases) {
        const RemoteConfigValue value(c.value);
        // Holds for JSON null too: a key that is present counts as remote even when no typed read
        // succeeds.
        EXPECT_TRUE(value.IsRemote());
        EXPECT_EQ(value.AsBoolean(), c.boolean) << c.value.dump();
        EXPECT_EQ(value.AsDouble(), c.number) << c.value.dump();
        EXPECT_EQ(value.AsLong(), c.whole) << c.value.dump();
    }
    EXPECT_EQ(RemoteConfigValue(json("text")).AsString(), "text");
    EXPECT_EQ(RemoteConfigValue(json(true)).AsString(), "true");
    // Default-constructed, it holds no value at all, unlike one holding JSON null.
    const RemoteConfigValue none;
    EXPECT_FALSE(none.IsRemote());
    // Tests presence, not content: an optional holding false or 0 would still count as true here.
    EXPECT_FALSE(none.AsBoolean() || none.AsDouble() || none.AsLong() || none.AsString());
}

}  // namespace
}  // namespace engine
