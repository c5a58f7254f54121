/*
 * Fills one shop card and routes its tap by product: remove_ads and free_coin open their popups,
 * other products start a purchase. The remove-ads card also depends on whether ads are already
 * removed, so the card listens for game events while enabled and UpdateUI redraws it when
 * purchases change.
 */
#include "game/Popups/ShopTrack.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Scripobject/IapConfig.h"

KEYHOLE_REFLECT(ShopTrack, engine::Component, FIELD(isActive), FIELD(dataIAP), FIELD(buBuy),
                FIELD(txtPrice), FIELD(txtContent), FIELD(objActive))

using PRODUCT = IapConfig::PRODUCT;
using POP_UP = TheUIManager::POP_UP;

void ShopTrack::OnStart() {
    // A card without data counts as free_coin; the writes below still test dataIAP before reading
    // it.
    const PRODUCT product = dataIAP ? dataIAP->ePRODUCT() : PRODUCT::free_coin;
    // A free_coin card keeps whatever price text it already has.
    if (dataIAP && product != PRODUCT::free_coin && txtPrice) txtPrice->text = dataIAP->strPRICE();
    // The remove_ads text depends on the ads state, so it is left to UpdateUI.
    if (dataIAP && product != PRODUCT::remove_ads && txtContent)
        txtContent->text = dataIAP->strDES();
    UpdateUI();
    engine::Button* bu = buBuy.Get();
    if (bu) {
        bu->onClick.Add([this] { Buy(); }, Life());
        bu->interactable = isActive;
    }
    // Switched on for an inactive card and off for an active one.
    if (engine::Object* o = objActive.Get()) o->SetActive(!isActive);
}

void ShopTrack::OnEnable() {
    TheEventManager::OnGameEvents.Subscribe(this, &ShopTrack::HandleGameEvent);
}

void ShopTrack::OnDisable() {
    // Must name the same object and method as Subscribe, or events would keep reaching a disabled
    // card.
    TheEventManager::OnGameEvents.Unsubscribe(this, &ShopTrack::HandleGameEvent);
}

void ShopTrack::HandleGameEvent(TheEventManager::GAME_EVENTS _event) {
    if (_event == TheEventManager::GAME_EVENTS::OnIAPPurchaseChanged) UpdateUI();
}

void ShopTrack::UpdateUI() {
    // Other products leave here, so a purchase event does not touch their text or button.
    if (!dataIAP || dataIAP->ePRODUCT() != PRODUCT::remove_ads) return;
    TheAdsManager* ads = TheAdsManager::Instance.Get();
    const bool removed = ads && ads->IS_REMOVED_ADS();
    if (txtContent)
        txtContent->text = removed ? "Ads have been removed."
                                   : "Unlock your game\u2019s potential \r\nwith a smoother, "
                                     "\r\nad-free experience.";
    if (engine::Button* bu = buBuy.Get()) bu->interactable = !removed;
}

void ShopTrack::Buy() {
    if (!dataIAP) return;
    TheUIManager* ui = TheUIManager::GetInstance();
    switch (dataIAP->ePRODUCT()) {
        case PRODUCT::remove_ads:
            if (ui) ui->ShowPopup(POP_UP::remove_ad);
            break;
        case PRODUCT::free_coin:
            if (ui) ui->ShowPopup(POP_UP::free_golds);
            break;
        default: {
            TheDataManager* data = TheDataManager::GetInstance();
            // With the debug flag set, the gems are added directly and no purchase starts: 500
            // becomes 100500.
            if (data && data->isFreeGemToDebug)
                data->iPLAYER_GEM(data->iPLAYER_GEM() + 100000);
            else
                dataIAP->BuyIAP();
            break;
        }
    }
}
