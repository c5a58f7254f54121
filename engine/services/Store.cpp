#include "engine/services/Store.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM(engine::StoreInitFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)
KEYHOLE_ENUM(engine::StorePurchaseFailure, PurchasingUnavailable, ExistingPurchasePending,
             ProductUnavailable, SignatureInvalid, UserCancelled, PaymentDeclined,
             DuplicateTransaction, Unknown)

namespace engine {

std::string_view StoreInitFailureName(StoreInitFailure reason) {
    return EnumName(reason, "PurchasingUnavailable");
}

std::string_view StorePurchaseFailureName(StorePurchaseFailure reason) {
    return EnumName(reason, "Unknown");
}

Store::Store() = default;

// The worker stops first because its jobs still use the mutex, the products and `alive`.
Store::~Store() {
    worker->Stop();
    alive.reset();
}

Store& Store::Default() {
    static Store store;
    return store;
}

void Store::Configure(const StoreSettings& newSettings) {
    std::unique_ptr<ServiceWorker> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(worker);
        worker = std::make_unique<ServiceWorker>();
        // Raised under the same lock that clears the state, so no job can see the new state with
        // the old number.
        ++generation;
        settings = newSettings;
        listener.reset();
        owner.reset();
        products.clear();
        requests = 0;
        initialized = false;
    }
    // Stopped with the mutex released, because a job of the old worker may be waiting for it.
    old->Stop();
}

StoreSettings Store::Settings() const {
    std::lock_guard lock(mutex);
    return settings;
}

// Generation and owner are checked when the callback runs, since either may change while it is
// queued. The mutex is released before `fn` is called: it is not recursive, and a listener may
// call back into the store.
void Store::Deliver(std::uint64_t forGeneration, std::function<void()> fn) {
    MainThread::Post(LifeToken(alive), [this, forGeneration, fn = std::move(fn)] {
        {
            std::lock_guard lock(mutex);
            if (forGeneration != generation) return;
            if (owner && owner->expired()) return;
        }
        fn();
    });
}

bool Store::Initialize(const std::vector<StoreProductDefinition>& definitions,
                       StoreListener newListener, std::string& error,
                       std::optional<LifeToken> newOwner) {
    std::lock_guard lock(mutex);
    ++requests;
    if (requests <= settings.initRefusals || settings.init == StoreInitMode::raise) {
        error = "The store refused the initialisation request.";
        return false;
    }
    listener = std::make_shared<StoreListener>(std::move(newListener));
    owner = std::move(newOwner);
    std::vector<StoreProduct> known;
    for (const StoreProductDefinition& d : definitions) {
        auto it = settings.products.find(d.id);
        if (it == settings.products.end()) continue;
        const bool duplicate = std::any_of(known.begin(), known.end(),
                                           [&](const StoreProduct& p) { return p.id == d.id; });
        if (duplicate) continue;
        // An owned consumable is a purchase paid in an earlier run and never confirmed.
        known.push_back(
            StoreProduct{d.id, d.type, it->second.available, it->second.owned, it->second.price});
    }
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const double delay = settings.delaySeconds;
    const bool ok = settings.init != StoreInitMode::fail;
    const StoreInitFailure reason = settings.initFailure;
    const bool started =
        on->RunAfter(delay, [this, forGeneration, ok, reason, known = std::move(known)]() mutable {
            std::lock_guard lock(mutex);
            if (forGeneration != generation) return;
            auto to = listener;
            if (!ok) {
                Deliver(forGeneration, [to, reason] {
                    if (to->initializeFailed)
                        to->initializeFailed(reason, "The store could not be reached.");
                });
                return;
            }
            products = std::move(known);
            initialized = true;
            Deliver(forGeneration, [to] {
                if (to->initialized) to->initialized();
            });
            // What the player owns, and what was paid for and never confirmed, comes back on
            // its own, as a store does at start.
            DeliverOwnedLocked(forGeneration, true);
        });
    if (!started) {
        error = "The store could not start a thread.";
        listener.reset();
        return false;
    }
    return true;
}

void Store::DeliverOwnedLocked(std::uint64_t forGeneration, bool withPending) {
    auto to = listener;
    for (const StoreProduct& p : products) {
        if (!p.hasReceipt || (p.type == StoreProductType::Consumable && !withPending)) continue;
        Deliver(forGeneration, [to, p] {
            if (to->processPurchase) to->processPurchase(p);
        });
    }
}

bool Store::IsInitialized() const {
    std::lock_guard lock(mutex);
    return initialized;
}

std::vector<StoreProduct> Store::Products() const {
    std::lock_guard lock(mutex);
    return products;
}

std::optional<StoreProduct> Store::ProductLocked(const std::string& id) const {
    for (const StoreProduct& p : products)
        if (p.id == id) return p;
    return std::nullopt;
}

std::optional<StoreProduct> Store::Product(const std::string& id) const {
    std::lock_guard lock(mutex);
    return ProductLocked(id);
}

void Store::InitiatePurchase(const std::string& id) {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const double delay = settings.delaySeconds;
    const bool started = on->RunAfter(delay, [this, forGeneration, id] {
        std::lock_guard lock(mutex);
        if (forGeneration != generation || !listener) return;
        auto to = listener;
        auto it = std::find_if(products.begin(), products.end(),
                               [&](const StoreProduct& p) { return p.id == id; });
        StoreProduct product;
        product.id = id;
        StorePurchaseFailure failure = StorePurchaseFailure::Unknown;
        bool ok = false;
        if (!initialized) {
            failure = StorePurchaseFailure::PurchasingUnavailable;
        } else if (it == products.end() || !it->availableToPurchase) {
            failure = StorePurchaseFailure::ProductUnavailable;
            if (it != products.end()) product = *it;
        } else {
            product = *it;
            const StorePurchaseOutcome outcome = settings.products[id].purchase;
            if (outcome == StorePurchaseOutcome::fail) {
                failure = StorePurchaseFailure::PaymentDeclined;
            } else if (outcome == StorePurchaseOutcome::cancel) {
                failure = StorePurchaseFailure::UserCancelled;
            } else {
                ok = true;
                it->hasReceipt = true;
                product = *it;
            }
        }
        if (ok) {
            Deliver(forGeneration, [to, product] {
                if (to->processPurchase) to->processPurchase(product);
            });
        } else {
            Deliver(forGeneration, [to, product, failure] {
                if (to->purchaseFailed) to->purchaseFailed(product, failure);
            });
        }
    });
    if (started || on->Stopping() || !listener) return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    StoreProduct product;
    if (auto known = ProductLocked(id)) product = *known;
    product.id = id;
    Deliver(forGeneration, [to = listener, product] {
        if (to->purchaseFailed) to->purchaseFailed(product, StorePurchaseFailure::Unknown);
    });
}

// Other types keep their receipt, since DeliverOwnedLocked goes by it. An unknown id changes
// nothing.
void Store::ConfirmPendingPurchase(const std::string& id) {
    std::lock_guard lock(mutex);
    for (StoreProduct& p : products)
        if (p.id == id && p.type == StoreProductType::Consumable) p.hasReceipt = false;
}

void Store::RestoreTransactions(StoreRestoreKind kind, std::function<void(bool ok)> done) {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const double delay = settings.delaySeconds;
    const bool answer =
        kind == StoreRestoreKind::Apple ? settings.appleRestore : settings.googleRestore;
    const auto refused = done;
    const bool started =
        on->RunAfter(delay, [this, forGeneration, answer, kind, done = std::move(done)] {
            std::lock_guard lock(mutex);
            if (forGeneration != generation) return;
            if (done) Deliver(forGeneration, [done, answer] { done(answer); });
            if (answer && kind == StoreRestoreKind::Apple && listener && initialized)
                DeliverOwnedLocked(forGeneration, false);
        });
    if (started || on->Stopping() || !refused) return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    Deliver(forGeneration, [refused] { refused(false); });
}

bool Store::WaitIdle(long timeoutMs) {
    ServiceWorker* on = nullptr;
    {
        std::lock_guard lock(mutex);
        on = worker.get();
    }
    // Waits without the mutex, which jobs need to finish. Posted callbacks may still be queued
    // when this returns true.
    return on->WaitIdle(timeoutMs);
}

}  // namespace engine
