/*
 * Opens the free-gold popup for a pending gift and clears the slot only once a popup instance has
 * been handed the result, so an undelivered gift stays for a later call.
 */
#include "game/Manager/TheGiftManager.h"

#include "engine/reflect/Reflect.h"
#include "game/Manager/TheUIManager.h"
#include "game/Popups/WatchAdForGold.h"

KEYHOLE_ENUM(TheGiftManager::GIFT, nothing, free_gem)

void TheGiftManager::Get() {
    switch (eCurrentGift) {
        case GIFT::nothing:
            return;
        case GIFT::free_gem:
            if (TheUIManager* ui = TheUIManager::GetInstance())
                ui->ShowPopup(TheUIManager::POP_UP::free_golds);
            if (WatchAdForGold* popup = WatchAdForGold::Instance.Get()) {
                popup->SHOW_QUESTION(false);
                eCurrentGift = GIFT::nothing;
            }
            return;
    }
    eCurrentGift = GIFT::nothing;
}
