#include "Popups/RemoveAdShopUI.h"

#include "Manager/TheUIManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

KEYHOLE_REFLECT(RemoveAdShopUI, engine::Component, FIELD(buRemove))

void RemoveAdShopUI::OnStart() {
    if (engine::Button* bu = buRemove.Get())
        bu->onClick.Add(
            [] {
                if (TheUIManager* ui = TheUIManager::GetInstance())
                    ui->ShowPopup(TheUIManager::POP_UP::remove_ad);
            },
            Life());
}
