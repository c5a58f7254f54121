/*
 * Wires the card's button to the remove-ads popup; no purchase starts here.
 */
#include "game/Popups/RemoveAdShopUI.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "game/Manager/TheUIManager.h"

KEYHOLE_REFLECT(RemoveAdShopUI, engine::Component, FIELD(buRemove))

void RemoveAdShopUI::OnStart() {
    if (engine::Button* bu = buRemove.Get())
        bu->onClick.Add(
            [] {
                // Looked up at the tap, so the manager need not exist when the card starts.
                if (TheUIManager* ui = TheUIManager::GetInstance())
                    ui->ShowPopup(TheUIManager::POP_UP::remove_ad);
            },
            Life());
}
