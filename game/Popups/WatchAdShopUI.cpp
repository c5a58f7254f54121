/*
 * Fills a shop card, keeps its lock in step with the ads manager and opens the free-gold popup on
 * a click. The click starts no advert; the popup's own watch button does that.
 */
#include "game/Popups/WatchAdShopUI.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Popups/WatchAdForGold.h"
#include "game/Scripobject/IapConfig.h"

KEYHOLE_REFLECT(WatchAdShopUI, engine::Component, FIELD(txtDes), FIELD(objLock), FIELD(buWatchAd),
                FIELD(data))

void WatchAdShopUI::OnStart() {
    if (txtDes && data) txtDes->text = data->strDES();
    if (engine::Button* bu = buWatchAd.Get()) bu->onClick.Add([this] { WatchAd(); }, Life());
}

void WatchAdShopUI::OnUpdate() {
    TheAdsManager* ads = TheAdsManager::Instance.Get();
    engine::Object* lock = objLock.Get();
    // Without an ads manager the lock keeps the state it had.
    if (!ads || !lock) return;
    const bool locked = !ads->isReadyRewardedVideoAd();
    // Compared first, so SetActive runs only when readiness changes and not on every update.
    if (lock->ActiveSelf() != locked) lock->SetActive(locked);
}

void WatchAdShopUI::WatchAd() {
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->ShowPopup(TheUIManager::POP_UP::free_golds);
    if (WatchAdForGold* popup = WatchAdForGold::Instance.Get()) popup->SHOW_QUESTION(true);
}
