/*
 * Offers the purchase that removes ads and keeps the text and buy button in step with the ads
 * manager. That state is polled on every update, so a purchase or restore that ends while the
 * popup is open shows without any callback here. Buying goes through the product config and
 * restoring through the IAP manager.
 */
#include "game/Popups/RemoveAd.h"

#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/IAPManager.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Scripobject/IapConfig.h"

KEYHOLE_REFLECT(RemoveAd, Popup, FIELD(buRemoveAD), FIELD(buRestorePurchares), FIELD(txtContent),
                FIELD(txtPrice), FIELD(thisIAPRemoveAdData))

void RemoveAd::OnStart() {
    Popup::OnStart();
    AddClick(buRemoveAD, [this] {
        if (thisIAPRemoveAdData) thisIAPRemoveAdData->BuyIAP();
    });
    AddClick(buRestorePurchares, [this] { RestorePurchase(); });
    if (txtPrice && thisIAPRemoveAdData) txtPrice->text = thisIAPRemoveAdData->strPRICE();
    const engine::Platform platform = engine::App::GetPlatform();
    // Decided once at start, since the platform cannot change during a run.
    SetButtonActive(buRestorePurchares,
                    platform == engine::Platform::IPhone || platform == engine::Platform::MacOS);
    UpdateContentText();
}

void RemoveAd::OnUpdate() {
    UpdateContentText();
}

void RemoveAd::UpdateContentText() {
    TheAdsManager* ads = TheAdsManager::Instance.Get();
    // Without an ads manager the ads count as not removed, so the offer text and an enabled buy
    // button are shown.
    const bool removed = ads && ads->IS_REMOVED_ADS();
    if (engine::Button* bu = buRemoveAD.Get()) bu->interactable = !removed;
    if (txtContent)
        txtContent->text = removed ? "Ads during gameplay have been removed. Thank you!"
                                   : "Would you like to remove ads during gameplay? You can still "
                                     "watch rewarded ads in the shop to earn additional free gold!";
}

void RemoveAd::RestorePurchase() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    if (IAPManager* iap = IAPManager::GetInstance()) iap->RestoreItemPurchases();
}
