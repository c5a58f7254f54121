/*
 * Forwards room, password, collection and item events to their static channels. Pointers go
 * through as given, with no null check, so listeners receive whatever the caller passed.
 */
#include "game/Module/TheEventManager.h"

void TheEventManager::TriggerRoomEvent(ROOM_EVENT _event, Room* _room) {
    OnRoomEvent.Post(_event, _room);
}

void TheEventManager::PostOnPasswordEvent(PASSWORD_EVENTS _action, Password* _pass) {
    OnPasswordEvent.Post(_action, _pass);
}

void TheEventManager::PostCollectionItemEvent(COLLECTION_ITEM_EVENTS _action,
                                              CollectionItemData* _item) {
    OnCollectionItem.Post(_action, _item);
}

void TheEventManager::PostItemPartManagerEvent(ItemPartManager* _itemPartManager) {
    OnItemPartManager.Post(_itemPartManager);
}

// The camera comes first and the action second, the reverse of the other two-argument channels.
void TheEventManager::PostItemEvent(ItemCameraControl* _itemCamera, ITEM_CAMERA_EVENT _action) {
    OnItemCameraEvent.Post(_itemCamera, _action);
}

// The channels are static, so subscriptions would otherwise carry over from one test to the next.
void TheEventManager::ClearAllForTests() {
    OnGameEvents.Clear();
    OnRoomEvent.Clear();
    OnPasswordEvent.Clear();
    OnCollectionItem.Clear();
    OnItemPartManager.Clear();
    OnItemCameraEvent.Clear();
}
