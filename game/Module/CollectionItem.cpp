/*
 * Turns a tap on a room object into either a page view or a pick-up. A pick-up is announced
 * through the event hub, named in the note line, flown towards its slot and removed from the room.
 * Nothing here records the item as taken; creation only asks the data whether it already is.
 */
#include "game/Module/CollectionItem.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Module/TheEventManager.h"
#include "game/Scripobject/CollectionItemDataHint.h"

namespace {

CollectionItemData* HubItem(const std::shared_ptr<const CollectionItemData>& data) {
    // The hub's channel takes a plain pointer; nobody changes an item through it.
    return const_cast<CollectionItemData*>(data.get());
}

}  // namespace

void CollectionItem::OnCreate() {
    if (!_data) return;
    // Pages are exempt, so they stay in the room to be read again.
    if (!_data->isPage && _data->IS_COLLECTED()) GetWorld()->Destroy(GetObject());
}

void CollectionItem::Collect() {
    if (!_data) return;
    TheEventManager::PostCollectionItemEvent(
        TheEventManager::COLLECTION_ITEM_EVENTS::collect_new_item, HubItem(_data));
    // Outside the gameplay scene the event is still posted and only the note is skipped.
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
        gameplay->thisNoteText.ShowContenct(_data->strName);
}

void CollectionItem::Use() {
    if (!_data) return;
    TheEventManager::PostCollectionItemEvent(TheEventManager::COLLECTION_ITEM_EVENTS::use_item,
                                             HubItem(_data));
}

void CollectionItem::OnTap(const engine::PointerEvent&) {
    if (!_data || RaycastUIRemover::isTouchedUI()) return;
    if (_data->isPage) {
        // The hook may be unset; the sound plays either way.
        if (ShowPage) ShowPage(*_data);
        _data->PlayUsingSound();
        return;
    }
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance())
        gameplay->thisNoteText.ShowContenct(_data->strName);
    Collect();
    ActionFeedback::FlyToSlot(*_data, engine::Input::PointerPosition());
    // Destruction comes last because this component belongs to the object being destroyed.
    GetWorld()->Destroy(GetObject());
}

KEYHOLE_REFLECT(CollectionItem, engine::Component, FIELD(_data))

// A page is only looked at; anything else is taken once.
static const bool kCollectionItemProgress =
    ProgressModel::Declare<CollectionItem>([](const CollectionItem& c, ProgressModel& m) {
        // The empty condition means the item can be taken as soon as its object can be reached.
        if (c._data && !c._data->isPage) m.Gives(*c._data, *c.GetObject(), {});
    });
