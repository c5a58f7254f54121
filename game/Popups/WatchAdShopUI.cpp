#include "game/Popups/WatchAdShopUI.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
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

namespace {
// How often a locked card asks for an advert while the shop is open.
constexpr float kReloadSeconds = 5.0f;
}  // namespace

void WatchAdShopUI::OnEnable() {
    // Opening the shop asks at once: the load that left the card locked may be long past.
    fReloadCountdown = 0;
}

void WatchAdShopUI::OnUpdate() {
    TheAdsManager* ads = TheAdsManager::Instance.Get();
    if (!ads) return;
    const bool locked = !ads->isReadyRewardedVideoAd();
    if (engine::Object* lock = objLock.Get(); lock && lock->ActiveSelf() != locked)
        lock->SetActive(locked);
    // The lock takes the taps on Watch, whose show attempt is what would reload: without
    // asking here a load that did not fill would keep the card locked for the whole run.
    if (!locked) return;
    fReloadCountdown -= engine::Time::UnscaledDeltaTime();
    if (fReloadCountdown > 0) return;
    fReloadCountdown = kReloadSeconds;
    ads->ReloadRewardedVideoAd();
}

void WatchAdShopUI::WatchAd() {
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->ShowPopup(TheUIManager::POP_UP::free_golds);
    if (WatchAdForGold* popup = WatchAdForGold::Instance.Get()) popup->SHOW_QUESTION(true);
}
