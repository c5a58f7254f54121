/*
 * Describes a product to the shop and grants it. BuyIAP only passes the store id to the
 * IAPManager; the grant is a separate call of Get, which changes the balance or the ads state
 * before it announces the change. For free_coin, the amount and description come from the game
 * configuration instead of the asset's own fields.
 */
#include "game/Scripobject/IapConfig.h"

#include "engine/reflect/Reflect.h"
#include "game/Manager/IAPManager.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheFirebaseManager.h"

KEYHOLE_ENUM(engine::StoreProductType, Consumable, NonConsumable, Subscription)
KEYHOLE_ENUM(IapConfig::PRODUCT, free_coin, gold_pack_1, gold_pack_2, gold_pack_3, gold_pack_4,
             gold_pack_5, remove_ads)
KEYHOLE_REFLECT(IapConfig, engine::Asset, FIELD(eProductType), FIELD(eProduct), FIELD(strName),
                FIELD(strDes), FIELD(iGemToAdd), FIELD(strIcon), FIELD(fPrice),
                FIELD(strAndroidStoreId), FIELD(strAmazonStoreId), FIELD(strIOSStoreId))

using GAME_EVENTS = TheEventManager::GAME_EVENTS;

namespace {
// A default GameConfig stands in when there is no data manager, which gives 4 coins.
int FreeCoins() {
    TheDataManager* data = TheDataManager::GetInstance();
    return data ? data->GAME_CONFIG.iFreeCoinFromVideoAds() : GameConfig{}.iFreeCoinFromVideoAds();
}
}  // namespace

int IapConfig::iGEM_TO_ADD() const {
    return eProduct == PRODUCT::free_coin ? FreeCoins() : iGemToAdd;
}

std::string IapConfig::strDES() const {
    // Built from the same source as iGEM_TO_ADD, so the text matches the grant: 4 coins read "+4".
    return eProduct == PRODUCT::free_coin ? "+" + std::to_string(FreeCoins()) : strDes;
}

std::string IapConfig::strSTORE_ID() const {
    TheDataManager* data = TheDataManager::GetInstance();
    // Without a data manager the Google Play id is used, as it is for any platform the switch does
    // not name.
    const auto store =
        data ? data->INFO_GAME_MANAGER.eTargetStore : TheEnumManager::PLATFORM::google_play;
    switch (store) {
        case TheEnumManager::PLATFORM::appstore_ios:
            return strIOSStoreId;
        case TheEnumManager::PLATFORM::amazon:
            return strAmazonStoreId;
        default:
            return strAndroidStoreId;
    }
}

std::string IapConfig::strPRICE() const {
    if (IAPManager* iap = IAPManager::GetInstance(); iap && iap->IsInitialized()) {
        // Asked for by the id of the target store. If the store is not initialized or does not
        // know the product, the authored price is shown as a bare number without a currency: 0.99
        // gives "0.99".
        if (auto product = iap->GetProduct(strSTORE_ID())) return product->localizedPriceString;
    }
    return GameConfig::FloatText(fPrice);
}

void IapConfig::Get() const {
    // Every product except remove_ads is paid out in coins: a balance of 10 and an amount of 4
    // give 14. For remove_ads, iGemToAdd is not used.
    if (eProduct != PRODUCT::remove_ads) {
        const int amount = iGEM_TO_ADD();
        if (TheDataManager* data = TheDataManager::GetInstance())
            data->iPLAYER_GEM(data->iPLAYER_GEM() + amount);
        TheDataManager::DebugLog("iGemToAdd " + std::to_string(amount));
    } else if (TheAdsManager* ads = TheAdsManager::Instance.Get()) {
        ads->IS_REMOVED_ADS(true);
    }
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::sfx_coin);
    if (TheFirebaseManager* firebase = TheFirebaseManager::GetInstance())
        firebase->LogInAppPurchase(strSTORE_ID(), strName, fPrice);
    // Triggered last, so that listeners which refresh on it read the new balance or ads state.
    TheEventManager::TriggerGameEvents(GAME_EVENTS::OnIAPPurchaseChanged);
}

void IapConfig::Restore() const {
    // Only remove_ads is taken back; for a coin pack the balance stays as it is and just the event
    // goes out.
    if (eProduct == PRODUCT::remove_ads) {
        if (TheAdsManager* ads = TheAdsManager::Instance.Get()) ads->IS_REMOVED_ADS(false);
    }
    TheEventManager::TriggerGameEvents(GAME_EVENTS::OnIAPPurchaseChanged);
}

void IapConfig::BuyIAP() const {
    if (IAPManager* iap = IAPManager::GetInstance()) iap->BuyProduct(strSTORE_ID());
}
