/*
 * Runs the purchase manager against the simulated store and checks what the player ends up with. A
 * test adjusts `store`, calls Start(), buys or restores through a card button or a direct call,
 * steps the clock until the answer is in, then reads gems, the note, the popups, the analytics
 * events and the log. The order matters, because the store settings have to be in place before
 * Start(). Tests that need several store set-ups rebuild the whole fixture in the middle of their
 * body.
 */
#include "EconomyFixture.h"
#include "engine/core/Object.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Popups/IAPShopUI.h"
#include "game/Popups/Note.h"
#include "game/Popups/RemoveAd.h"
#include "game/Popups/ShopTrack.h"

namespace economy_test {
namespace {

class IAPManagerTest : public EconomyFixture {
  protected:
    // Long enough for one purchase or restore answer to arrive; results are asserted only after
    // it, while the processing popup is checked before it.
    void Settle() { StepSeconds(0.4); }
};

TEST_F(IAPManagerTest, ACoinPackIsGrantedOnceWithOnePurchaseEvent) {
    Start();
    ASSERT_TRUE(Iap()->IsInitialized());
    UI()->ShowPopup(POP_UP::shop);
    Step();
    Click(packCard->buBuy.Get());
    EXPECT_TRUE(Showing(POP_UP::processing));
    Settle();
    // The player starts with 8 gems and the pack adds 50, so 58.
    EXPECT_EQ(Gem(), 8 + 50);
    ASSERT_EQ(EventsNamed("purchase").size(), 1u);
    EXPECT_EQ(TextParam(EventsNamed("purchase")[0], "item_id"), "android.pack50");
    EXPECT_EQ(TextParam(EventsNamed("purchase")[0], "item_name"), "pack50 name");
    EXPECT_EQ(NoteText(), "Transaction successful! Thank you!");
    EXPECT_FALSE(Showing(POP_UP::processing));
    // Leaves time for a second delivery of the same purchase, which would show as 108 gems.
    StepSeconds(2.0);
    EXPECT_EQ(Gem(), 58) << "granted once";
    EXPECT_FALSE(engine::Store::Default().Product("android.pack50")->hasReceipt)
        << "consumed once granted";
}

TEST_F(IAPManagerTest, FailedCancelledAndUnavailablePurchases) {
    // A cancel and a store failure are set on different products, so one run covers both; the
    // player gets the same note and a closed processing popup either way.
    store.products["android.pack50"].purchase = engine::StorePurchaseOutcome::cancel;
    store.products["android.noads"].purchase = engine::StorePurchaseOutcome::fail;
    Start();
    for (const auto& record : {pack50, removeAds}) {
        record->BuyIAP();
        Settle();
        EXPECT_EQ(NoteText(), "Transaction failed! Please try again later!");
        EXPECT_FALSE(Showing(POP_UP::processing));
    }
    EXPECT_EQ(Gem(), 8);
    EXPECT_FALSE(Ads()->IS_REMOVED_ADS());
    EXPECT_TRUE(EventsNamed("purchase").empty());

    // The refusal of an unknown id is only logged. Unlike the cancel and the failure above, it
    // does not close the processing popup.
    Iap()->BuyProduct("android.unknown");
    Settle();
    EXPECT_TRUE(log->Contains("BuyProductID: FAIL. Not purchasing product"));
    EXPECT_TRUE(Showing(POP_UP::processing)) << "until its own lifetime ends";
}

TEST_F(IAPManagerTest, RemoveAdsDisablesItsButtonsAtOnce) {
    Start();
    UI()->ShowPopup(POP_UP::shop);
    UI()->ShowPopup(POP_UP::remove_ad);
    Step();
    EXPECT_EQ(removeAd->txtPrice->text, "€noads name");
    // Both buttons have to be live here, or the disabled state checked after the purchase would
    // prove nothing.
    EXPECT_TRUE(removeAd->buRemoveAD->interactable);
    EXPECT_TRUE(removeAdsCard->buBuy->interactable);
    EXPECT_FALSE(removeAd->buRestorePurchares->GetObject()->ActiveSelf()) << "Apple devices only";

    // Only the popup's button is clicked, yet the shop card, open at the same time, must change
    // too without being reopened.
    Click(removeAd->buRemoveAD.Get());
    Settle();
    EXPECT_TRUE(Ads()->IS_REMOVED_ADS());
    EXPECT_TRUE(Data()->PLAYER_DATA->isRemovedAd);
    EXPECT_FALSE(removeAdsCard->buBuy->interactable);
    EXPECT_EQ(removeAdsCard->txtContent->text, "Ads have been removed.");
    EXPECT_FALSE(removeAd->buRemoveAD->interactable);
    EXPECT_EQ(removeAd->txtContent->text, "Ads during gameplay have been removed. Thank you!");
    EXPECT_FALSE(Data()->IsWritePending()) << "saved";
}

TEST_F(IAPManagerTest, RestoresByPlatform) {
    struct Case {
        engine::Platform platform;
        bool owned;
        bool answer;
        const char* note;
        bool removed;
    };
    // Since the flag is set to true before each restore, `removed` tells whether the restore
    // cleared it. Only the first case does: the store answers yes but the item is not owned. A
    // refused restore (IPhone, not owned) and an unsupported platform leave it true.
    const Case cases[] = {
        {engine::Platform::Android, false, true,
         "You have not purchased this item. If this is incorrect, please restart the game!", false},
        {engine::Platform::Android, true, true, "Item restored successfully!", true},
        {engine::Platform::IPhone, true, true, "Item restored successfully!", true},
        {engine::Platform::IPhone, false, false, "No purchases to restore!", true},
        {engine::Platform::Linux, true, true,
         "RestorePurchases fail. Not supported on this platform.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << engine::PlatformName(c.platform) << " owned " << c.owned);
        // The framework has already run SetUp once before the body, so each pass first takes that
        // down; the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        store.products["android.noads"].owned = c.owned;
        store.googleRestore = store.appleRestore = c.answer;
        Start();
        // Switched after startup, so that the case's platform applies to the restore request
        // below.
        engine::App::SetPlatform(c.platform);
        Ads()->IS_REMOVED_ADS(true);  // as a purchase in an earlier run left it
        const int before = Gem();
        Iap()->RestoreItemPurchases();
        Settle();
        EXPECT_EQ(NoteText(), c.note);
        EXPECT_EQ(Ads()->IS_REMOVED_ADS(), c.removed)
            << "a restore of an item not owned turns ads on";
        EXPECT_EQ(Gem(), before) << "coin packs are never restored";
        EXPECT_FALSE(Showing(POP_UP::processing));
    }
}

// Unlike a restore the player asks for, this one shows no note; the flag and a log line are its
// only traces.
TEST_F(IAPManagerTest, AnOwnedRemoveAdsComesBackSilentlyAtStart) {
    store.products["android.noads"].owned = true;
    Start();
    EXPECT_TRUE(Ads()->IS_REMOVED_ADS());
    EXPECT_FALSE(Showing(POP_UP::note));
    EXPECT_TRUE(log->Contains("Restore IAP: noads name susccess!"));
}

// A coin pack the store delivers was paid for: granted once, whatever the purchase kind is when
// it arrives.
TEST_F(IAPManagerTest, ADeliveredCoinPackIsGrantedOnceWhateverTheDeliveryIsCalled) {
    enum class When { atStartAfterAnInterruptedRun, duringAnIPhoneRestore };
    for (When when : {When::atStartAfterAnInterruptedRun, When::duringAnIPhoneRestore}) {
        SCOPED_TRACE(when == When::atStartAfterAnInterruptedRun ? "at start" : "restore");
        TearDown();
        SetUp();
        if (when == When::atStartAfterAnInterruptedRun)
            store.products["android.pack50"].owned = true;  // paid, never confirmed
        Start();
        if (when == When::duringAnIPhoneRestore) {
            engine::App::SetPlatform(engine::Platform::IPhone);
            pack50->BuyIAP();
            // No frame is stepped between the two calls, so the restore is requested while the
            // purchase is still unanswered. The pack must still count as a purchase, with its
            // gems, its event and its thank-you note.
            Iap()->RestoreItemPurchases();  // tapped before the pack is delivered
        }
        StepSeconds(2.0);
        EXPECT_EQ(Gem(), 8 + 50);
        EXPECT_EQ(EventsNamed("purchase").size(), 1u);
        EXPECT_EQ(NoteText(), "Transaction successful! Thank you!");
        const auto product = engine::Store::Default().Product(pack50->strSTORE_ID());
        ASSERT_TRUE(product);
        EXPECT_FALSE(product->hasReceipt) << "confirmed";
        EXPECT_FALSE(Showing(POP_UP::processing));
    }
}

TEST_F(IAPManagerTest, AnAmazonBuildUsesTheAmazonIds) {
    store.products.clear();
    store.products["amazon.pack50"] = {true, false, "$1.99", engine::StorePurchaseOutcome::succeed};
    // Without settling, Start() leaves room to choose the target store before the manager
    // registers its products; set after that, the Amazon id would not be registered.
    Start(false);
    Data()->INFO_GAME_MANAGER.eTargetStore = TheEnumManager::PLATFORM::amazon;
    StepSeconds(2.0);
    ASSERT_TRUE(Iap()->GetProduct("amazon.pack50").has_value()) << "registered by its Amazon id";
    UI()->ShowPopup(POP_UP::shop);
    Step();
    Click(packCard->buBuy.Get());
    Settle();
    EXPECT_EQ(Gem(), 58);
    ASSERT_EQ(EventsNamed("purchase").size(), 1u);
    EXPECT_EQ(TextParam(EventsNamed("purchase")[0], "item_id"), "amazon.pack50");
}

TEST_F(IAPManagerTest, ARefusedInitialisationIsRetriedThreeTimes) {
    // The first request and retry 1 are refused and retry 2 succeeds: two failures logged, and
    // "Attempt 2" is the last retry.
    store.initRefusals = 2;
    Start();
    StepSeconds(5.0);
    EXPECT_TRUE(Iap()->IsInitialized()) << "the third request went through";
    EXPECT_EQ(log->Count("IAP Initialization failed"), 2);
    EXPECT_TRUE(log->Contains("Retrying IAP Initialization... Attempt 2"));

    TearDown();
    SetUp();
    // Here no request succeeds, so all three retries are used up, then the manager gives up once,
    // in the log and with a note.
    store.init = engine::StoreInitMode::raise;
    Start();
    StepSeconds(7.0);
    EXPECT_FALSE(Iap()->IsInitialized());
    EXPECT_EQ(log->Count("Retrying IAP Initialization... Attempt"), 3);
    EXPECT_EQ(log->Count("IAP Initialization failed after max retry attempts."), 1);
    EXPECT_EQ(NoteText(),
              "IAP cannot connect to the store. Please connect to the internet and restart the "
              "game. Thank you!");

    // A reported failure is final and silent; buying then says the shop is not there.
    TearDown();
    SetUp();
    store.init = engine::StoreInitMode::fail;
    Start();
    StepSeconds(3.0);
    EXPECT_FALSE(Iap()->IsInitialized());
    EXPECT_FALSE(Showing(POP_UP::note));
    // The note is expected without stepping, as the purchase is turned down within the call.
    pack50->BuyIAP();
    EXPECT_EQ(NoteText(), "The shop could not be initialized! Please try again later!");
}

TEST_F(IAPManagerTest, APriceLabelShowsTheStorePriceOnceKnown) {
    Start(false);
    engine::Object* o = harness->GetWorld().CreateObject("Card");
    // Holds back the card's start until its config and label are assigned, since it fills in the
    // price when it is shown.
    auto hold = harness->GetWorld().HoldCreation();
    auto* card = o->AddComponent<IAPShopUI>();
    card->thisIapConfig = pack50;
    card->txtPrice = harness->GetWorld().CreateObject("Price", o)->AddComponent<engine::Text>();
    hold.Release();
    EXPECT_EQ(card->txtPrice->text, "1.99") << "the authored price before the store answers";
    StepSeconds(1.0);
    EXPECT_EQ(card->txtPrice->text, "1.99") << "read when shown";
    // Hiding and showing the card makes it read the price again, now that the store has answered.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(card->txtPrice->text, "€pack50 name");
}

TEST_F(IAPManagerTest, DebugFreeGemsSkipTheStore) {
    Start();
    Data()->isFreeGemToDebug = true;
    UI()->ShowPopup(POP_UP::shop);
    Step();
    Click(packCard->buBuy.Get());
    // Granted within the click itself, with no Settle(); the pack's own 50 gems are not added on
    // top.
    EXPECT_EQ(Gem(), 8 + 100000);
    EXPECT_FALSE(Showing(POP_UP::processing));
}

}  // namespace
}  // namespace economy_test
