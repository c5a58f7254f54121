/*
 * Shows or hides a group of objects according to whether one item has been used. OnStart takes the
 * state from the item's data, which covers a use made before this room was loaded. After that,
 * collection events for the same item keep the group current.
 */
#include "game/Module/CollectionItemObjTracking.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Scripobject/CollectionItemData.h"

void CollectionItemObjTracking::OnCreate() {
    TheEventManager::OnCollectionItem.Subscribe(this,
                                                &CollectionItemObjTracking::HandleOnCollectionItem);
}

void CollectionItemObjTracking::OnStart() {
    Show(thisCollectionItemTrackingData && thisCollectionItemTrackingData->IS_USED());
}

void CollectionItemObjTracking::HandleOnCollectionItem(
    TheEventManager::COLLECTION_ITEM_EVENTS _action, CollectionItemData* _item) {
    // The channel carries events for other items too; the same data object, not an equal name,
    // makes a match.
    if (!_item || _item != thisCollectionItemTrackingData.get()) return;
    // Collected but not yet used means the item is not in its place, so the objects are hidden.
    if (_action == TheEventManager::COLLECTION_ITEM_EVENTS::collect_new_item) Show(false);
    if (_action == TheEventManager::COLLECTION_ITEM_EVENTS::use_item) Show(true);
}

void CollectionItemObjTracking::Show(bool value) {
    for (const auto& ref : objCollectionItem)
        if (engine::Object* o = ref.Get()) o->SetActive(value);
}

KEYHOLE_REFLECT(CollectionItemObjTracking, engine::Component, FIELD(objCollectionItem),
                FIELD(thisCollectionItemTrackingData))

static const bool kCollectionItemObjTrackingProgress =
    ProgressModel::Declare<CollectionItemObjTracking>(
        [](const CollectionItemObjTracking& c, ProgressModel& m) {
            if (!c.thisCollectionItemTrackingData) return;
            const int used = m.Used(*c.thisCollectionItemTrackingData);
            // Empty entries are skipped here as in Show, so the model covers the same objects.
            for (const auto& ref : c.objCollectionItem)
                if (ref) m.Shows(*ref, ProgressModel::Has(used));
        });
