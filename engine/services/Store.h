#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/net/ServiceWorker.h"

namespace engine {

enum class StoreProductType { Consumable, NonConsumable, Subscription };

/// Why the store did not come up.
enum class StoreInitFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
/// Why a purchase did not go through.
enum class StorePurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
std::string_view StoreInitFailureName(StoreInitFailure reason);
std::string_view StorePurchaseFailureName(StorePurchaseFailure reason);

/// The store families whose restore requests differ.
enum class StoreRestoreKind { Apple, GooglePlay };

/// What a purchase in the simulated store does: go through, fail (payment declined) or be
/// cancelled by the player.
enum class StorePurchaseOutcome { succeed, fail, cancel };
/// What initialisation does: come up, report a failure, or refuse the request at once.
enum class StoreInitMode { ok, fail, raise };

/// How one product of the simulated store behaves.
struct StoreProductSettings {
    /// Whether the product can be bought.
    bool available = true;
    /// Whether the player owns it already, delivered again at initialisation: a non-consumable
    /// bought before, or a consumable paid for in an earlier run and never confirmed.
    bool owned = false;
    /// The store's localised price text.
    std::string price = "$0.99";
    StorePurchaseOutcome purchase = StorePurchaseOutcome::succeed;
};

/// How the simulated store behaves.
struct StoreSettings {
    StoreInitMode init = StoreInitMode::ok;
    /// The first this many initialisation requests are refused, then `init` applies.
    int initRefusals = 0;
    /// Why a reported initialisation failure failed.
    StoreInitFailure initFailure = StoreInitFailure::PurchasingUnavailable;
    /// Seconds every answer takes.
    double delaySeconds = 0.2;
    /// The products the store knows, by store id; others are not found.
    std::map<std::string, StoreProductSettings> products;
    /// What a restore request answers on each store family.
    bool appleRestore = true;
    bool googleRestore = true;
};

/// A registered product as the store reports it.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    bool availableToPurchase = false;
    /// The player owns it (a non-consumable bought or restored; a consumable until confirmed).
    bool hasReceipt = false;
    std::string localizedPriceString;
};

struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
};

/// What the store tells its listener, each on the main thread.
struct StoreListener {
    std::function<void()> initialized;
    std::function<void(StoreInitFailure reason, const std::string& message)> initializeFailed;
    /// A purchase (bought now, restored, or owned and delivered at initialisation).
    std::function<void(const StoreProduct& product)> processPurchase;
    std::function<void(const StoreProduct& product, StorePurchaseFailure reason)> purchaseFailed;
};

/// A simulated in-app purchase store: registers products, initialises, sells, restores. Answers
/// are made on a worker thread after the configured delay and delivered through the main-thread
/// queue. What the player owns lasts for the run.
class Store {
  public:
    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    static Store& Default();

    /// Replaces the settings and forgets the listener, the products and the initialisation.
    void Configure(const StoreSettings& settings);
    StoreSettings Settings() const;

    /// Asks the store to initialise with `products`; the answer reaches `listener`. False with
    /// `error` when the request itself is refused (nothing will be answered).
    bool Initialize(const std::vector<StoreProductDefinition>& products, StoreListener listener,
                    std::string& error, std::optional<LifeToken> owner = std::nullopt);
    bool IsInitialized() const;
    /// The registered products the store knows, in registration order (empty before
    /// initialisation).
    std::vector<StoreProduct> Products() const;
    std::optional<StoreProduct> Product(const std::string& id) const;

    /// Starts buying `id`; the result reaches the listener's processPurchase or purchaseFailed.
    void InitiatePurchase(const std::string& id);
    /// The game has granted a delivered purchase: a consumable is used up.
    void ConfirmPendingPurchase(const std::string& id);
    /// Asks the store family to restore; `done` gets its answer. On the Apple store a true answer
    /// is followed by a delivery of every owned non-consumable.
    void RestoreTransactions(StoreRestoreKind kind, std::function<void(bool ok)> done);

    /// Waits until no work runs or `timeoutMs` has passed; true when idle.
    bool WaitIdle(long timeoutMs);

  private:
    void Deliver(std::uint64_t forGeneration, std::function<void()> fn);
    std::optional<StoreProduct> ProductLocked(const std::string& id) const;
    /// Every owned non-consumable; with `withPending` also every unconfirmed consumable.
    void DeliverOwnedLocked(std::uint64_t forGeneration, bool withPending);

    mutable std::mutex mutex;
    StoreSettings settings;
    std::shared_ptr<StoreListener> listener;
    std::optional<LifeToken> owner;
    std::vector<StoreProduct> products;
    int requests = 0;
    bool initialized = false;
    std::uint64_t generation = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::unique_ptr<ServiceWorker> worker = std::make_unique<ServiceWorker>();
};

}  // namespace engine
