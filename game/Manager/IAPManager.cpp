/*
 * Connects the product records with the store: start-up registers them, and once the store reports
 * that it is initialised, purchases and restores can be requested. Deliveries come back through
 * the listener to ProcessPurchase, which finds the record by its store id and applies it. Request
 * and delivery share eKinfOfPurchase: it is set before the request, read when the product arrives,
 * and then keeps the kind of the last request. The processing popup is opened with a request and
 * closed where its outcome is handled.
 */
#include "game/Manager/IAPManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Popups/Note.h"
#include "game/Scripobject/IapConfig.h"

KEYHOLE_ENUM(IAPManager::eKIND_OF_PURCHASE, purchase, restore_auto, restore_from_user)
KEYHOLE_REFLECT(IAPManager, engine::Component, FIELD(isDontDestroyMe), FIELD(LIST_IAP_PRODUCT),
                FIELD(MaxRetryAttempts))

using POP_UP = TheUIManager::POP_UP;

namespace {
// Reaches the store even while controller is still null, as it is during initialisation.
engine::Store& TheStore() {
    return engine::Store::Default();
}

void ShowPopup(POP_UP popup) {
    if (TheUIManager* ui = TheUIManager::GetInstance()) ui->ShowPopup(popup);
}

void HideProcessing() {
    if (TheUIManager* ui = TheUIManager::GetInstance()) ui->HidePopup(POP_UP::processing, 0.0f);
}

// Takes a prepared note, while the member of the same name takes free text. Inside the class the
// member hides this one, so calls to it need the leading ::.
void ShowNote(Note::NOTE note) {
    ShowPopup(POP_UP::note);
    if (Note* popup = Note::Instance.Get()) popup->ShowContent(note);
}
}  // namespace

void IAPManager::ShowNote(const std::string& text) {
    ShowPopup(POP_UP::note);
    if (Note* popup = Note::Instance.Get()) popup->ShowContent(text);
}

void IAPManager::OnStart() {
    Schedule("InitializePurchasing", 0.1f, [this] { InitializePurchasing(); });
}

void IAPManager::InitializePurchasing() {
    // A scheduled retry may run after the store has become ready; the products must not be
    // registered again then.
    if (IsInitialized()) return;
    std::vector<engine::StoreProductDefinition> products;
    // The id registered here is the one ProcessPurchase later compares with the delivered product,
    // so both must come from strSTORE_ID().
    for (const auto& record : LIST_IAP_PRODUCT)
        if (record) products.push_back({record->strSTORE_ID(), record->ePRODUCT_TYPE()});
    // The callbacks hold a bare this, so Life() is passed along with them as the token of this
    // object's lifetime.
    engine::StoreListener listener;
    listener.initialized = [this] { OnInitialized(); };
    listener.initializeFailed = [this](engine::StoreInitFailure r, const std::string& m) {
        OnInitializeFailed(r, m);
    };
    listener.processPurchase = [this](const engine::StoreProduct& p) { ProcessPurchase(p); };
    listener.purchaseFailed = [this](const engine::StoreProduct& p,
                                     engine::StorePurchaseFailure r) { OnPurchaseFailed(p, r); };
    std::string error;
    const bool requested = TheStore().Initialize(products, listener, error, Life());
    TheDataManager::DebugLog("IAP initialization requested");
    // Only a request refused on the spot is retried here. An accepted one is not yet a ready
    // store: IsInitialized() stays false until OnInitialized runs.
    if (!requested) {
        engine::Log::Error("IAP Initialization failed");
        TheDataManager::DebugLog(error);
        RetryInitialization();
    }
}

// With MaxRetryAttempts at 3 there are four tries in all: the first one and three more, each 2
// seconds after a refusal. The fourth refusal finds currentRetry at 3 and tells the player instead
// of scheduling again.
void IAPManager::RetryInitialization() {
    if (currentRetry >= MaxRetryAttempts) {
        engine::Log::Error("IAP Initialization failed after max retry attempts.");
        ShowNote(
            "IAP cannot connect to the store. Please connect to the internet and restart the "
            "game. Thank you!");
        return;
    }
    ++currentRetry;
    TheDataManager::DebugLog("Retrying IAP Initialization... Attempt " +
                             std::to_string(currentRetry));
    Schedule("InitializePurchasing", 2.0f, [this] { InitializePurchasing(); });
}

// All four pointers name the same store. IsInitialized() turns true here, which opens buying,
// restoring and product queries.
void IAPManager::OnInitialized() {
    controller = &TheStore();
    extensions = &TheStore();
    thisAppleExtensions = extensions;
    googlePlayStoreExtensions = extensions;
}

void IAPManager::OnInitializeFailed(engine::StoreInitFailure, const std::string&) {}

std::optional<engine::StoreProduct> IAPManager::GetProduct(const std::string& productId) const {
    // controller is null before initialisation, so this test has to come before the call through
    // it.
    if (!IsInitialized()) return std::nullopt;
    return controller->Product(productId);
}

void IAPManager::BuyProduct(const std::string& productId) {
    if (!IsInitialized()) {
        ShowNote("The shop could not be initialized! Please try again later!");
        TheDataManager::DebugLog("BuyProductID FAIL. Not initialized.");
        return;
    }
    // Must be set before the purchase starts, because the delivery reads it. Left at restore_auto,
    // a bought non-consumable would be handled as a restore.
    eKinfOfPurchase = eKIND_OF_PURCHASE::purchase;
    ShowPopup(POP_UP::processing);
    const auto product = GetProduct(productId);
    if (!product || !product->availableToPurchase) {
        TheDataManager::DebugLog(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available for purchase");
        return;
    }
    TheDataManager::DebugLog("Purchasing product asychronously: '" + productId + "'");
    controller->InitiatePurchase(productId);
}

// Ends the wait that BuyProduct began: the processing popup goes first, then the same note appears
// whatever the product or reason.
void IAPManager::OnPurchaseFailed(const engine::StoreProduct&, engine::StorePurchaseFailure) {
    HideProcessing();
    ::ShowNote(Note::NOTE::purchased_failed);
}

void IAPManager::ProcessPurchase(const engine::StoreProduct& product) {
    // A local copy, so that overriding the kind for a coin pack leaves the shared value intact for
    // the next delivery.
    eKIND_OF_PURCHASE kind = eKinfOfPurchase;
    if (product.type == engine::StoreProductType::Consumable) {
        // A coin pack the store delivers was paid for, whatever the reason of the delivery (a
        // purchase interrupted in an earlier run comes back at start, one pending while a
        // restore runs comes back as restored): it is granted. Only once: a delivery the store
        // no longer holds unconfirmed has been granted already.
        const auto pending = GetProduct(product.id);
        // If the store cannot be asked yet, pending is empty and the grant goes ahead, so an early
        // delivery is not lost.
        if (pending && !pending->hasReceipt) return;
        kind = eKIND_OF_PURCHASE::purchase;
    }
    // Grant first, confirm second: if the run ends in between, the store still holds the purchase
    // and can deliver it again. The other order could lose something already paid for.
    ProcessPurchase(product, kind);
    TheStore().ConfirmPendingPurchase(product.id);
}

// A purchase is granted whatever its type. A restore acts on non-consumables only, and the receipt
// decides between Get() and Restore(). A coin pack handed in with a restore kind therefore matches
// no branch and is not granted a second time.
void IAPManager::ProcessPurchase(const engine::StoreProduct& product, eKIND_OF_PURCHASE kind) {
    ShowPopup(POP_UP::processing);
    // Borrowed from the list, which keeps the record alive. It stays null for an id no record has,
    // and then nothing is granted.
    const IapConfig* record = nullptr;
    for (const auto& r : LIST_IAP_PRODUCT) {
        if (r && r->strSTORE_ID() == product.id) {
            record = r.get();
            break;
        }
    }
    if (record) {
        const bool consumable = record->ePRODUCT_TYPE() == engine::StoreProductType::Consumable;
        if (kind == eKIND_OF_PURCHASE::purchase) {
            record->Get();
            if (TheAudioManager* audio = TheAudioManager::GetInstance())
                audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::sfx_coin);
            ::ShowNote(Note::NOTE::purchased_successful);
        } else if (!consumable && product.hasReceipt) {
            record->Get();
            TheDataManager::DebugLog("Restore IAP: " + record->strName + " susccess!");
            // Only a restore the player asked for is answered with a note; an automatic one leaves
            // just the log entry.
            if (kind == eKIND_OF_PURCHASE::restore_from_user)
                ShowNote("Item restored successfully!");
        } else if (!consumable) {
            record->Restore();
            TheDataManager::DebugLog("Restore IAP: " + record->strName + " fail - Turn on Ads!");
            if (kind == eKIND_OF_PURCHASE::restore_from_user)
                ShowNote(
                    "You have not purchased this item. If this is incorrect, please restart the "
                    "game!");
        }
    }
    // Reached for an unknown id too, so the popup opened at the top is closed on each path.
    HideProcessing();
}

void IAPManager::AfterRestoreAnswer(bool ok, bool android) {
    TheDataManager::DebugLog(std::string("RestorePurchases continuing: ") +
                             (ok ? "True" : "False") +
                             ". If no further messages, no purchases available to restore.");
    if (!ok) {
        TheDataManager::DebugLog("RestorePurchases: No purchases to restore.");
        ShowNote("No purchases to restore!");
        HideProcessing();
        return;
    }
    // The Android loop uses the two-argument ProcessPurchase, so nothing is confirmed to the
    // store: these are known products, not new deliveries. One without a receipt takes the
    // Restore() branch.
    TheDataManager::DebugLog("RestorePurchases: Successfully restored purchases.");
    // The Apple store delivers what it restored itself; on Android every known product is
    // handed over here.
    if (android && controller)
        for (const engine::StoreProduct& p : controller->Products())
            ProcessPurchase(p, eKinfOfPurchase);
}

void IAPManager::RestoreItemPurchases() {
    ShowPopup(POP_UP::processing);
    // Set before the request because the answer and the deliveries read it later, and it is what
    // makes them show their notes.
    eKinfOfPurchase = eKIND_OF_PURCHASE::restore_from_user;
    const engine::Platform platform = engine::App::GetPlatform();
    // Collects the failures that share one message at the end of the method.
    bool cannotConnect = false;
    if (!IsInitialized()) {
        TheDataManager::DebugLog("RestorePurchases FAIL. Not initialized.");
        cannotConnect = true;
    } else if (platform == engine::Platform::IPhone || platform == engine::Platform::MacOS) {
        TheDataManager::DebugLog("RestorePurchases: Platform is iOS or macOS.");
        if (!thisAppleExtensions) {
            engine::Log::Error("RestorePurchases FAIL. The Apple store extension is missing.");
            cannotConnect = true;
        } else {
            // The answer may come after this manager is gone, so the captured life token is tested
            // before this is touched.
            thisAppleExtensions->RestoreTransactions(engine::StoreRestoreKind::Apple,
                                                     [this, life = Life()](bool ok) {
                                                         if (!life.expired())
                                                             AfterRestoreAnswer(ok, false);
                                                     });
        }
    } else if (platform == engine::Platform::Android) {
        TheDataManager::DebugLog(
            "Restoring purchases is automatic on Android. Refreshing purchases...");
        if (googlePlayStoreExtensions)
            googlePlayStoreExtensions->RestoreTransactions(engine::StoreRestoreKind::GooglePlay,
                                                           [this, life = Life()](bool ok) {
                                                               if (!life.expired())
                                                                   AfterRestoreAnswer(ok, true);
                                                           });
    } else {
        // Has its own message and returns, so the shared one below is not shown as well.
        TheDataManager::DebugLog(
            "RestorePurchases FAIL. Not supported on this platform. Current = " +
            engine::App::PlatformName());
        ShowNote("RestorePurchases fail. Not supported on this platform.");
        HideProcessing();
        return;
    }
    // No request went out in these cases and no answer will come, so the processing popup must be
    // closed here.
    if (cannotConnect) {
        ShowNote("Cannot connect to the server right now. Please try again later!");
        HideProcessing();
    }
}

// False also covers the time before initialisation, so it does not prove that nothing was bought.
// The first receipt found, of whatever product type, settles the answer.
bool IAPManager::HasPurchasedProducts() const {
    if (!IsInitialized()) return false;
    for (const engine::StoreProduct& p : controller->Products()) {
        if (p.hasReceipt) {
            TheDataManager::DebugLog("Product " + p.id + " has been purchased.");
            return true;
        }
    }
    return false;
}
