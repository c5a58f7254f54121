#include "Module/ItemPartManager.h"

#include "Manager/TheCollectionItemManager.h"
#include "engine/reflect/Reflect.h"

void ItemPartManager::OnStart() {
    thisPartManager.UpdateState();
    Init();
}

void ItemPartManager::TouchMe() {
    Item::TouchMe();
    if (isComplete()) {
        FinishCollection();
        return;
    }
    thisPartManager.AddCollectionData(TheCollectionItemManager::COLLECTION_DATA_READY_TO_USE());
    if (isComplete()) OnCollectFinished.Post();
}

KEYHOLE_REFLECT(ItemPartManager, Item, FIELD(thisPartManager))
