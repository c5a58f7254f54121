/*
 * Drives a simulated advert network through starting, loading, showing and closing adverts.
 * Results arrive later as callbacks on the main thread, so the tests keep running the main
 * thread's queue with DrainUntil or DrainFor until the answer is there. A test passes its settings
 * to Configure, then calls Initialize, then loads and shows. What is visible at a moment is read
 * from AdScreen, whose state is static and shared by all tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/services/AdNetwork.h"
#include "support/MainThreadPump.h"

namespace engine {
namespace {

using testing_support::DrainFor;
using testing_support::DrainUntil;

class AdNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own thread becomes the main thread, so callbacks run only while the test
        // drains the queue.
        MainThread::SetMainThread();
        MainThread::Clear();
        AdScreen::Reset();
        // Adverts end by themselves unless a test hands closing over to the player.
        AdScreen::SetPlayerCloses(false);
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
            // Short delays keep the tests quick while results still arrive asynchronously.
            settings.Unit(f).fillDelaySeconds = 0.01;
            settings.Unit(f).durationSeconds = 0.3;
        }
        settings.initDelaySeconds = 0.01;
    }
    void TearDown() override {
        // The network is reset first and the queue cleared after it, so no callback left over from
        // this test, with references to its locals, can run in the next one.
        network.Configure({});
        MainThread::Clear();
        AdScreen::Reset();
        AdScreen::SetPlayerCloses(false);
    }

    // Turns the asynchronous load into a plain call: it drains the queue until the callback has
    // stored a result. If none comes in time, the test is marked as failed and a default result is
    // returned.
    AdNetwork::LoadResult LoadNow(AdFormat format, const std::string& unit = "unit-1") {
        std::optional<AdNetwork::LoadResult> got;
        network.Load(format, unit, [&](const AdNetwork::LoadResult& r) {
            EXPECT_TRUE(MainThread::IsMainThread());
            got = r;
        });
        EXPECT_TRUE(DrainUntil([&] { return got.has_value(); }));
        return got.value_or(AdNetwork::LoadResult{});
    }

    // Shows a loaded advert to its close and returns what it reported, in order.
    std::vector<std::string> ShowToClose(int adId) {
        std::vector<std::string> seen;
        bool done = false;
        AdNetwork::ShowEvents events;
        events.opened = [&] { seen.push_back("opened"); };
        events.failedToOpen = [&](const std::string&) {
            seen.push_back("failed");
            done = true;
        };
        events.impression = [&] { seen.push_back("impression"); };
        // Only the currency is recorded; the amount is not checked.
        events.paid = [&](double, const std::string& c) { seen.push_back("paid " + c); };
        events.rewardEarned = [&] { seen.push_back("reward"); };
        events.closed = [&](bool completed) {
            seen.push_back(completed ? "closed completed" : "closed early");
            done = true;
        };
        EXPECT_TRUE(network.Show(adId, events));
        EXPECT_TRUE(DrainUntil([&] { return done; }));
        return seen;
    }

    AdNetworkSettings settings;
    AdNetwork network{"test"};
};

TEST_F(AdNetworkTest, LoadsFailUntilTheNetworkIsStartedAndAfterItFailedToStart) {
    network.Configure(settings);
    // Configured but not yet initialised: the load still answers through its callback, with an
    // error that names the network.
    AdNetwork::LoadResult early = LoadNow(AdFormat::Interstitial);
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(early.error, "The test network was not initialised.");

    std::optional<bool> started;
    network.Initialize("app-1", [&](bool ok, const std::string&) { started = ok; });
    // An assertion, because the optional is dereferenced right after it.
    ASSERT_TRUE(DrainUntil([&] { return started.has_value(); }));
    EXPECT_TRUE(*started);
    EXPECT_EQ(network.AppId(), "app-1");
    const AdNetwork::LoadResult loaded = LoadNow(AdFormat::Interstitial);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(network.IsLoaded(loaded.adId));
    EXPECT_EQ(loaded.response, "test interstitial advert for unit-1");

    settings.initializes = false;
    // Configuring again puts the network back to not started, now with settings that make the
    // start fail. The advert loaded above serves to show that it is forgotten too.
    network.Configure(settings);
    std::optional<std::string> error;
    network.Initialize("app-1", [&](bool, const std::string& e) { error = e; });
    ASSERT_TRUE(DrainUntil([&] { return error.has_value(); }));
    EXPECT_EQ(*error, "The test network could not start.");
    EXPECT_FALSE(LoadNow(AdFormat::Rewarded).ok);
    EXPECT_FALSE(network.IsLoaded(loaded.adId)) << "a new configuration forgets loaded adverts";
}

TEST_F(AdNetworkTest, FillFailuresAndNoFillFollowTheSettings) {
    // The first two loads fail and the third succeeds; a format with fills set to false never gets
    // an advert.
    settings.interstitial.loadFailures = 2;
    settings.rewarded.fills = false;
    network.Configure(settings);
    network.Initialize("app");
    // Loading starts right after Initialize without waiting for it to finish; the third load shows
    // that this is allowed.
    EXPECT_EQ(LoadNow(AdFormat::Interstitial).error, "No fill.");
    EXPECT_EQ(LoadNow(AdFormat::Interstitial).error, "No fill.");
    EXPECT_TRUE(LoadNow(AdFormat::Interstitial).ok) << "the third load fills";
    EXPECT_EQ(LoadNow(AdFormat::Rewarded).error, "No fill.");
    EXPECT_EQ(LoadNow(AdFormat::Interstitial, "").error, "No advert unit id.");
}

// A reward comes only from a rewarded advert watched to its end; closing early skips it, and an
// interstitial has none even when completed.
TEST_F(AdNetworkTest, AShownAdvertReportsInOrderAndIsUsedUp) {
    struct Case {
        AdFormat format;
        bool watches;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {AdFormat::Rewarded,
         true,
         {"opened", "impression", "paid USD", "reward", "closed completed"}},
        {AdFormat::Rewarded, false, {"opened", "impression", "paid USD", "closed early"}},
        {AdFormat::Interstitial, true, {"opened", "impression", "paid USD", "closed completed"}},
    };
    for (const Case& c : cases) {
        settings.Unit(c.format).viewer = c.watches ? AdViewer::watches : AdViewer::closes_early;
        // Each case configures and starts the network anew, so the changed viewer applies and
        // nothing from the previous case remains.
        network.Configure(settings);
        network.Initialize("app");
        // Empties the history, so that exactly one card is expected for each case.
        AdScreen::Reset();
        const AdNetwork::LoadResult loaded = LoadNow(c.format);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(ShowToClose(loaded.adId), c.expected) << AdFormatName(c.format);
        EXPECT_FALSE(AdScreen::CurrentCard().has_value()) << "the card is gone once closed";
        EXPECT_EQ(AdScreen::History(),
                  std::vector<std::string>{std::string(AdFormatName(c.format)) + " card of test"});
        EXPECT_FALSE(network.Show(loaded.adId, {})) << "an advert is shown once";
    }
}

TEST_F(AdNetworkTest, ShowFailuresReportOnlyTheFailure) {
    settings.interstitial.showFails = true;
    network.Configure(settings);
    network.Initialize("app");
    const AdNetwork::LoadResult loaded = LoadNow(AdFormat::Interstitial);
    // Loading works normally; the setting makes only the showing fail. Show itself still accepts
    // the advert, and the failure arrives through the callback.
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(ShowToClose(loaded.adId), std::vector<std::string>{"failed"});
    // The card never appeared, so it leaves no trace in the history either.
    EXPECT_TRUE(AdScreen::History().empty());
}

TEST_F(AdNetworkTest, ThePlayerClosesTheCardInTheWindow) {
    settings.rewarded.durationSeconds = 0.2;
    network.Configure(settings);
    network.Initialize("app");
    // From here a card closes only on RequestClose, not when its time is up.
    AdScreen::SetPlayerCloses(true);

    // Closed during the countdown: no reward.
    AdNetwork::LoadResult loaded = LoadNow(AdFormat::Rewarded);
    std::vector<std::string> seen;
    // Empty while the card is open, then false for an early close or true for a completed one.
    std::optional<bool> completed;
    AdNetwork::ShowEvents events;
    events.rewardEarned = [&] { seen.push_back("reward"); };
    events.closed = [&](bool c) { completed = c; };
    ASSERT_TRUE(network.Show(loaded.adId, events));
    // The card appears only after Show has returned, so a close request has to wait for it.
    ASSERT_TRUE(DrainUntil([] { return AdScreen::CurrentCard().has_value(); }));
    EXPECT_EQ(AdScreen::CurrentCard()->format, AdFormat::Rewarded);
    // Has to come before the 0.2 seconds are over, or the reward would be earned.
    AdScreen::RequestClose();
    ASSERT_TRUE(DrainUntil([&] { return completed.has_value(); }));
    EXPECT_FALSE(*completed);
    EXPECT_TRUE(seen.empty());

    // Left to run out: the reward is earned and the card waits for the close button.
    loaded = LoadNow(AdFormat::Rewarded);
    // The same events are used again, so the old value must be cleared; otherwise the final wait
    // would end at once.
    completed.reset();
    ASSERT_TRUE(network.Show(loaded.adId, events));
    ASSERT_TRUE(DrainUntil([] {
        auto card = AdScreen::CurrentCard();
        return card && card->rewardEarned;
    }));
    EXPECT_EQ(seen, std::vector<std::string>{"reward"});
    // Longer than the advert's 0.2 seconds, so a card that closed by itself would be noticed.
    DrainFor(0.3);
    EXPECT_FALSE(completed.has_value()) << "the card stays until the player closes it";
    AdScreen::RequestClose();
    ASSERT_TRUE(DrainUntil([&] { return completed.has_value(); }));
    EXPECT_TRUE(*completed);
}

TEST_F(AdNetworkTest, BannerShowsAStripOnceFilledAndHides) {
    network.Configure(settings);
    network.Initialize("app");
    std::optional<std::string> loaded;
    AdNetwork::BannerEvents events;
    events.loaded = [&](const std::string& response) { loaded = response; };
    network.LoadBanner("banner-1", AdBannerPosition::Top, events);
    ASSERT_TRUE(DrainUntil([&] { return loaded.has_value(); }));
    ASSERT_TRUE(AdScreen::CurrentBanner().has_value());
    EXPECT_EQ(AdScreen::CurrentBanner()->network, "test");
    EXPECT_EQ(AdScreen::CurrentBanner()->position, AdBannerPosition::Top);
    // Hiding takes effect at once; the queue is not drained before the check.
    network.HideBanner();
    EXPECT_FALSE(AdScreen::CurrentBanner().has_value());

    // A second round in which the banner gets no fill. It reports through failed, and no strip may
    // appear.
    settings.banner.fills = false;
    network.Configure(settings);
    network.Initialize("app");
    std::optional<std::string> failed;
    events.failed = [&](const std::string& error) { failed = error; };
    network.LoadBanner("banner-1", AdBannerPosition::Bottom, events);
    ASSERT_TRUE(DrainUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(AdScreen::CurrentBanner().has_value());
}

// The load is tied to an owner that is gone by the end of the inner block, before the queue is
// drained.
TEST_F(AdNetworkTest, CallbacksOfAGoneOwnerAreDropped) {
    network.Configure(settings);
    network.Initialize("app");
    bool called = false;
    {
        auto owner = std::make_shared<int>(0);
        network.Load(
            AdFormat::Interstitial, "u", [&](const AdNetwork::LoadResult&) { called = true; },
            LifeToken(owner));
    }
    ASSERT_TRUE(network.WaitIdle(5000));
    // The wait alone proves nothing, since a callback could still sit in the queue. Draining gives
    // it the chance to run, and it must be dropped because its owner is gone.
    DrainFor(0.05);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
