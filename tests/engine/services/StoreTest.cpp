/*
 * Drives a Store through initialisation, purchases, confirmation and restores, and judges it by
 * the order of the listener callbacks. The settings script what the store does: which products
 * exist, what each purchase leads to and how initialisation ends. A test adjusts them, passes them
 * to Configure and only then initialises. Answers arrive later through the main thread's queue, so
 * the tests pump that queue with DrainUntil and DrainFor before they read the log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/services/Store.h"
#include "support/MainThreadPump.h"

namespace engine {
namespace {

using testing_support::DrainFor;
using testing_support::DrainUntil;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own thread takes the main thread's role, since it is the one that drains the
        // queue. Clear then drops work an earlier test may have left there.
        MainThread::SetMainThread();
        MainThread::Clear();
        // Short enough to keep the tests quick, but not zero, so the answers still come after the
        // call has returned.
        settings.delaySeconds = 0.01;
        // The values stand for available, owned, price and purchase outcome, in that order.
        // "coins_off" is the one product that is not available.
        settings.products["coins_50"] = {true, false, "1,99 €", StorePurchaseOutcome::succeed};
        settings.products["no_ads"] = {true, false, "$2.99", StorePurchaseOutcome::succeed};
        settings.products["coins_cancel"] = {true, false, "$0.99", StorePurchaseOutcome::cancel};
        settings.products["coins_fail"] = {true, false, "$0.99", StorePurchaseOutcome::fail};
        settings.products["coins_off"] = {false, false, "$0.99", StorePurchaseOutcome::succeed};
        listener.initialized = [this] { log.push_back("initialized"); };
        listener.initializeFailed = [this](StoreInitFailure r, const std::string&) {
            log.push_back("init failed " + std::string(StoreInitFailureName(r)));
        };
        // The " owned" suffix records whether the product had its receipt at the moment of
        // delivery, not at the end of the test.
        listener.processPurchase = [this](const StoreProduct& p) {
            log.push_back("deliver " + p.id + (p.hasReceipt ? " owned" : ""));
        };
        listener.purchaseFailed = [this](const StoreProduct& p, StorePurchaseFailure r) {
            log.push_back("failed " + p.id + " " + std::string(StorePurchaseFailureName(r)));
        };
    }
    void TearDown() override {
        store.Configure({});
        // Queued callbacks may capture this fixture, so they are dropped before it is destroyed.
        MainThread::Clear();
    }

    // "unknown" is requested here but has no entry in the settings, so five of these six
    // definitions can become products.
    std::vector<StoreProductDefinition> Definitions() const {
        return {{"coins_50", StoreProductType::Consumable},
                {"no_ads", StoreProductType::NonConsumable},
                {"coins_cancel", StoreProductType::Consumable},
                {"coins_fail", StoreProductType::Consumable},
                {"coins_off", StoreProductType::Consumable},
                {"unknown", StoreProductType::Consumable}};
    }

    // Needs an empty log, or the wait would end at once. The first entry ends it whether
    // initialisation succeeded or failed; the extra 0.02, twice the store's delay, lets callbacks
    // that follow it arrive too.
    void InitNow() {
        std::string error;
        ASSERT_TRUE(store.Initialize(Definitions(), listener, error)) << error;
        ASSERT_TRUE(DrainUntil([this] { return !log.empty(); }));
        DrainFor(0.02);
    }

    // Waits for at least the given number of entries, then drains a little longer so that a
    // surplus callback shows up in the exact comparison of the log.
    void Drained(std::size_t entries) {
        EXPECT_TRUE(DrainUntil([&] { return log.size() >= entries; }));
        DrainFor(0.02);
    }

    StoreSettings settings;
    StoreListener listener;
    std::vector<std::string> log;
    Store store;
};

TEST_F(StoreTest, InitialisationKnowsOnlyConfiguredProductsWithTheirPrices) {
    store.Configure(settings);
    // Configure alone publishes nothing; products appear once initialisation has gone through.
    EXPECT_TRUE(store.Products().empty());
    InitNow();
    EXPECT_EQ(log, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(store.IsInitialized());
    ASSERT_EQ(store.Products().size(), 5u);
    EXPECT_EQ(store.Product("coins_50")->localizedPriceString, "1,99 €");
    EXPECT_FALSE(store.Product("coins_off")->availableToPurchase);
    EXPECT_FALSE(store.Product("unknown").has_value());
}

TEST_F(StoreTest, FailingAndRefusedInitialisation) {
    settings.init = StoreInitMode::fail;
    store.Configure(settings);
    InitNow();
    EXPECT_EQ(log, std::vector<std::string>{"init failed PurchasingUnavailable"});
    EXPECT_FALSE(store.IsInitialized());

    // The first two requests are refused at once, the third goes through.
    settings.init = StoreInitMode::ok;
    settings.initRefusals = 2;
    store.Configure(settings);
    log.clear();
    std::string error;
    // A refusal is given by the return value and the error text, with no callback. That is why the
    // log holds just "initialized" after three calls.
    EXPECT_FALSE(store.Initialize(Definitions(), listener, error));
    EXPECT_EQ(error, "The store refused the initialisation request.");
    EXPECT_FALSE(store.Initialize(Definitions(), listener, error));
    EXPECT_TRUE(store.Initialize(Definitions(), listener, error));
    Drained(1);
    EXPECT_EQ(log, std::vector<std::string>{"initialized"});

    settings.init = StoreInitMode::raise;
    // With no refusals left to count down, a false result can only come from the raise mode.
    settings.initRefusals = 0;
    store.Configure(settings);
    EXPECT_FALSE(store.Initialize(Definitions(), listener, error));
}

TEST_F(StoreTest, PurchasesSucceedFailOrAreCancelled) {
    store.Configure(settings);
    InitNow();
    log.clear();
    for (const char* id : {"coins_50", "no_ads", "coins_cancel", "coins_fail", "coins_off"}) {
        store.InitiatePurchase(id);
        // Waiting for one more entry before the next purchase keeps the log in the order of the
        // ids.
        Drained(log.size() + 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"deliver coins_50 owned", "deliver no_ads owned",
                                             "failed coins_cancel UserCancelled",
                                             "failed coins_fail PaymentDeclined",
                                             "failed coins_off ProductUnavailable"}));
    EXPECT_TRUE(store.Product("no_ads")->hasReceipt);
    // Both products hold a receipt until this call; confirming removes it for the consumable only.
    store.ConfirmPendingPurchase("coins_50");
    store.ConfirmPendingPurchase("no_ads");
    EXPECT_FALSE(store.Product("coins_50")->hasReceipt) << "a consumable is used up";
    EXPECT_TRUE(store.Product("no_ads")->hasReceipt) << "a non-consumable stays owned";
}

TEST_F(StoreTest, OwnedItemsComeBackAtStartAndOnAnAppleRestore) {
    // Marks the item as bought in an earlier run, so it is delivered right after "initialized"
    // without any purchase here.
    settings.products["no_ads"].owned = true;
    settings.googleRestore = false;
    store.Configure(settings);
    InitNow();
    EXPECT_EQ(log, (std::vector<std::string>{"initialized", "deliver no_ads owned"}));

    log.clear();
    // Optional, so that no answer yet can be told from an answer of false.
    std::optional<bool> answer;
    store.RestoreTransactions(StoreRestoreKind::Apple, [&](bool ok) { answer = ok; });
    Drained(1);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
    EXPECT_EQ(log, std::vector<std::string>{"deliver no_ads owned"});

    log.clear();
    // The answer of the Apple restore would otherwise satisfy the wait below at once.
    answer.reset();
    store.RestoreTransactions(StoreRestoreKind::GooglePlay, [&](bool ok) { answer = ok; });
    // This restore adds no log entry to wait for, so the wait is on the answer; the drain after it
    // gives a stray delivery time to appear.
    ASSERT_TRUE(DrainUntil([&] { return answer.has_value(); }));
    DrainFor(0.02);
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(log.empty()) << "a Google Play restore delivers nothing by itself";
}

}  // namespace
}  // namespace engine
