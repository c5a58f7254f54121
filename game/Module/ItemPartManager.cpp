/*
 * Each tap either offers the selected item or, on an object already complete, runs
 * FinishCollection.
 */
#include "game/Module/ItemPartManager.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheCollectionItemManager.h"
#include "game/Module/RaycastUIRemover.h"

void ItemPartManager::OnStart() {
    // Comes before Init, so an override of Init finds the pieces already updated.
    thisPartManager.UpdateState();
    Init();
}

void ItemPartManager::TouchMe() {
    Item::TouchMe();
    // Checked before the offer, so the completing tap fires OnCollectFinished and FinishCollection
    // waits for the next one.
    if (isComplete()) {
        FinishCollection();
        return;
    }
    PutSelectedItemIn(thisPartManager);
    if (isComplete()) OnCollectFinished.Post();
}

KEYHOLE_REFLECT(ItemPartManager, Item, FIELD(thisPartManager))

static const bool kItemPartManagerProgress =
    ProgressModel::Declare<ItemPartManager>([](const ItemPartManager& i, ProgressModel& m) {
        m.PutIn(i.thisPartManager, *i.GetObject(), {});
    });
