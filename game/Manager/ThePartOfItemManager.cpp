/*
 * Tracks which needed items have been put into a scene object, holding no progress of its own:
 * both the completion test and the piece display ask each item IS_USED. Putting an item in
 * announces it on the event hub, then tests completion again.
 */
#include "game/Manager/ThePartOfItemManager.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/CollectionItemData.h"

bool ThePartOfItemManager::isComplete() const {
    // An empty slot counts as unused, so a list holding one never completes.
    for (const auto& item : ARRAY_COLLECTION_ITEM_DATA)
        if (!item || !item->IS_USED()) return false;
    return true;
}

void ThePartOfItemManager::UpdateState() {
    for (std::size_t i = 0; i < ARRAY_OBJ_PART_OF_ITEM.size(); ++i) {
        engine::Object* piece = ARRAY_OBJ_PART_OF_ITEM[i].Get();
        if (!piece) continue;
        // With three pieces and two items, piece 2 has no item and is hidden.
        const bool used = i < ARRAY_COLLECTION_ITEM_DATA.size() && ARRAY_COLLECTION_ITEM_DATA[i] &&
                          ARRAY_COLLECTION_ITEM_DATA[i]->IS_USED();
        piece->SetActive(used);
    }
}

bool ThePartOfItemManager::AddCollectionData(
    std::shared_ptr<const CollectionItemData> _itemFromPlayer) {
    // isComplete is true for an empty list, so going on would fire OnFinished.
    if (ARRAY_COLLECTION_ITEM_DATA.empty()) return false;
    bool taken = false;
    if (_itemFromPlayer) {
        for (std::size_t i = 0; i < ARRAY_COLLECTION_ITEM_DATA.size(); ++i) {
            // Compares pointers, not ids, and goes on after a match: an item in slots 0 and 2 is
            // posted twice.
            if (ARRAY_COLLECTION_ITEM_DATA[i] != _itemFromPlayer) continue;
            taken = true;
            // The hub's channel takes a plain pointer; nobody changes an item through it.
            TheEventManager::PostCollectionItemEvent(
                TheEventManager::COLLECTION_ITEM_EVENTS::use_item,
                const_cast<CollectionItemData*>(_itemFromPlayer.get()));
            if (i < ARRAY_OBJ_PART_OF_ITEM.size())
                if (engine::Object* piece = ARRAY_OBJ_PART_OF_ITEM[i].Get()) piece->SetActive(true);
        }
    }
    if (isComplete()) Finished();
    return taken;
}

KEYHOLE_REFLECT(ThePartOfItemManager, void, FIELD(ARRAY_COLLECTION_ITEM_DATA),
                FIELD(ARRAY_OBJ_PART_OF_ITEM))
