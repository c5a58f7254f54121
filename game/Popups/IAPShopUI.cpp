/*
 * Fills a shop card from its product config and passes a tap on the buy button to that config.
 * Name and description are written once at start, the price at each enable.
 */
#include "game/Popups/IAPShopUI.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Scripobject/IapConfig.h"

KEYHOLE_REFLECT(IAPShopUI, engine::Component, FIELD(thisIapConfig), FIELD(buBuyIAP), FIELD(txtName),
                FIELD(txtDes), FIELD(txtPrice))

void IAPShopUI::OnStart() {
    // Wired before the config test, so a card without a config still plays the click but buys
    // nothing.
    if (engine::Button* bu = buBuyIAP.Get()) bu->onClick.Add([this] { BuyIAP(); }, Life());
    if (!thisIapConfig) return;
    if (txtName) txtName->text = thisIapConfig->strName;
    if (txtDes) txtDes->text = thisIapConfig->strDES();
}

void IAPShopUI::OnEnable() {
    if (txtPrice && thisIapConfig) txtPrice->text = thisIapConfig->strPRICE();
}

void IAPShopUI::BuyIAP() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    if (thisIapConfig) thisIapConfig->BuyIAP();
}
