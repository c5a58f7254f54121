/*
 * Runs the free-gold popup from question to claim. Enabling it brings back the question screen,
 * the watch button asks the ads manager for a rewarded video, and a call of SHOW_QUESTION(false)
 * brings up the success screen. The claim button then grants the product through GetGift and hides
 * the popup.
 */
#include "game/Popups/WatchAdForGold.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Scripobject/IapConfig.h"

KEYHOLE_REFLECT(WatchAdForGold, Popup, FIELD(thisFreeGoldsData), FIELD(txtValueToAdd),
                FIELD(buWatchAd), FIELD(buClam), FIELD(objScreenQuestion), FIELD(objScreenSuccess))

void WatchAdForGold::SHOW_QUESTION(bool value) {
    if (engine::Object* o = objScreenQuestion.Get()) o->SetActive(value);
    if (engine::Object* o = objScreenSuccess.Get()) o->SetActive(!value);
}

void WatchAdForGold::OnCreate() {
    if (!Instance) Instance = this;
}

void WatchAdForGold::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void WatchAdForGold::OnStart() {
    Popup::OnStart();
    AddClick(buClam, [this] { GetGift(); });
    AddClick(buWatchAd, [] {
        if (TheAdsManager* ads = TheAdsManager::Instance.Get())
            ads->WatchRewardedVideo(TheGiftManager::GIFT::free_gem);
    });
    // Read once at start, so a later change of the configured amount does not reach this text. An
    // amount of 4 reads "+4".
    if (txtValueToAdd && thisFreeGoldsData)
        txtValueToAdd->text = "+" + std::to_string(thisFreeGoldsData->iGEM_TO_ADD());
}

void WatchAdForGold::OnEnable() {
    SHOW_QUESTION(true);
    // Undoes the disabling in GetGift, so the next showing can be claimed again.
    if (engine::Button* bu = buClam.Get()) bu->interactable = true;
}

void WatchAdForGold::GetGift() {
    if (thisFreeGoldsData) thisFreeGoldsData->Get();
    // Disabled before the popup is hidden, so that further clicks cannot grant the coins again.
    if (engine::Button* bu = buClam.Get()) bu->interactable = false;
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->HidePopup(TheUIManager::POP_UP::free_golds, 1.5f);
}
