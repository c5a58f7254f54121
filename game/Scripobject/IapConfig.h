#pragma once

#include <memory>
#include <string>

#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Asset.h"
#include "engine/services/Store.h"

/// One sellable or grantable product: a coin pack, remove-ads, or the free coins of a rewarded
/// advert. Granting is the same whether it was bought, restored or earned.
class IapConfig : public engine::Asset {
  public:
    enum class PRODUCT {
        free_coin = 0,
        gold_pack_1 = 1,
        gold_pack_2 = 2,
        gold_pack_3 = 3,
        gold_pack_4 = 4,
        gold_pack_5 = 5,
        remove_ads = 6,
    };

    engine::StoreProductType eProductType = engine::StoreProductType::Consumable;
    PRODUCT eProduct = PRODUCT::free_coin;
    std::string strName;
    std::string strDes;
    int iGemToAdd = 0;
    std::shared_ptr<const engine::SpriteAsset> strIcon;
    float fPrice = 0;
    std::string strAndroidStoreId;
    std::string strAmazonStoreId;
    std::string strIOSStoreId;

    engine::StoreProductType ePRODUCT_TYPE() const { return eProductType; }
    PRODUCT ePRODUCT() const { return eProduct; }
    const std::string& strNAME() const { return strName; }
    std::shared_ptr<const engine::SpriteAsset> sprICON() const { return strIcon; }
    /// The free coins of an advert come from the remote configuration; a pack's are authored.
    int iGEM_TO_ADD() const;
    std::string strDES() const;
    /// The product's id in the store this build targets.
    std::string strSTORE_ID() const;
    /// The store's localised price once it knows the product, else fPrice.
    std::string strPRICE() const;

    /// Grants the product: coins through the balance, or remove-ads through the ads manager.
    void Get() const;
    /// Takes a non-consumable back (remove-ads switches interstitials on again).
    void Restore() const;
    void BuyIAP() const;
    void WatchAdToFreeCoin() const {}
};
