#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Store.h"
#include "game/Module/Base/MySingleton.h"

class IapConfig;

/// Registers the product records with the store, buys, restores and grants what the store
/// delivers.
class IAPManager : public MySingleton<IAPManager> {
  public:
    enum class eKIND_OF_PURCHASE { purchase = 0, restore_auto = 1, restore_from_user = 2 };

    /// Why the store delivers the next product.
    eKIND_OF_PURCHASE eKinfOfPurchase = eKIND_OF_PURCHASE::restore_auto;
    /// The store's controller and extension provider, set once it reports initialisation.
    engine::Store* controller = nullptr;
    engine::Store* extensions = nullptr;
    engine::Store* thisAppleExtensions = nullptr;
    engine::Store* googlePlayStoreExtensions = nullptr;
    /// Every product to register (authored); empty entries are skipped.
    std::vector<std::shared_ptr<const IapConfig>> LIST_IAP_PRODUCT;
    int currentRetry = 0;
    int MaxRetryAttempts = 3;

    void OnStart() override;

    void InitializePurchasing();
    void RetryInitialization();
    bool IsInitialized() const { return controller && extensions; }
    std::optional<engine::StoreProduct> GetProduct(const std::string& productId) const;
    void BuyProduct(const std::string& productId);
    /// Grants a delivered product as `kind` says.
    void ProcessPurchase(const engine::StoreProduct& product, eKIND_OF_PURCHASE kind);
    void RestoreItemPurchases();
    bool HasPurchasedProducts() const;

    // Store callbacks.
    void OnInitialized();
    void OnInitializeFailed(engine::StoreInitFailure reason, const std::string& message);
    void OnPurchaseFailed(const engine::StoreProduct& product, engine::StorePurchaseFailure reason);
    /// A delivery: granted, then confirmed to the store at once.
    void ProcessPurchase(const engine::StoreProduct& product);

  private:
    void ShowNote(const std::string& text);
    void AfterRestoreAnswer(bool ok, bool android);
};
