/*
 * Gives item-driven devices one route to the inventory: they read the selected item, then report
 * it as collected or used through the event hub. The functions keep no state of their own, and a
 * missing item posts nothing.
 */
#include "game/Module/DeviceTools.h"

#include "engine/input/Input.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {
void Post(TheEventManager::COLLECTION_ITEM_EVENTS action, const DeviceTools::Data& item) {
    if (!item) return;
    // The hub's channel takes a plain pointer; nobody changes an item through it.
    TheEventManager::PostCollectionItemEvent(action, const_cast<CollectionItemData*>(item.get()));
}
}  // namespace

DeviceTools::Data DeviceTools::Selected() {
    return TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE();
}

void DeviceTools::Collect(const Data& item) {
    // The event goes out before the flight starts; both steps check for a missing item separately.
    Post(TheEventManager::COLLECTION_ITEM_EVENTS::collect_new_item, item);
    // Handed over where the finger is.
    if (item) ActionFeedback::FlyToSlot(*item, engine::Input::PointerPosition());
}

void DeviceTools::Use(const Data& item) {
    Post(TheEventManager::COLLECTION_ITEM_EVENTS::use_item, item);
}

bool DeviceTools::IsInGame() {
    // Without a gameplay instance the null check ends the test, giving false.
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    return gameplay && gameplay->thisCountTime.isInGame;
}
