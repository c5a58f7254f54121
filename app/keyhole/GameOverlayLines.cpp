/*
 * Adds three lines to the debug overlay, each a name with a function that works out its text from
 * the game's managers. The functions keep nothing between calls: they look their manager up
 * afresh, so they may be registered before the managers exist.
 */
#include "GameOverlayLines.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/frontend/OverlayLines.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/Rooms/Room.h"
#include "game/Popups/Popup.h"
#include "game/Scripobject/CollectionItemData.h"

void GameOverlayLines::Register() {
    // Repeated calls end here, so no line is added twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::OverlayLines::Add("room", [] {
        const TheRoomManager* rooms = TheRoomManager::GetInstance();
        // An empty text stands for no manager, "(none)" for a manager with nothing to show.
        if (!rooms) return std::string();
        const Room* room = rooms->CURRENT_ROOM();
        return room ? room->GetObject()->Name() : std::string("(none)");
    });
    engine::OverlayLines::Add("popups", [] {
        const TheUIManager* ui = TheUIManager::GetInstance();
        if (!ui) return std::string();
        std::string open;
        for (const auto& ref : ui->LIST_SHOWING_POPUP) {
            const Popup* popup = ref.Get();
            // The list may still hold popups that are gone or switched off; those are left out.
            if (!popup || !popup->GetObject()->ActiveInHierarchy()) continue;
            if (!open.empty()) open += ", ";
            open += popup->GetObject()->Name();
        }
        return open.empty() ? std::string("(none)") : open;
    });
    engine::OverlayLines::Add("item", [] {
        if (!TheCollectionItemManager::GetInstance()) return std::string();
        const TheCollectionItemManager::Data item =
            TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE();
        return item ? item->strId : std::string("(none)");
    });
}
