/*
 * Opens or closes a closet according to whether an item's parts are all in. The state is worked
 * out once at start and again whenever the item reports that collecting has finished; the
 * subscription lasts only while this component is enabled.
 */
#include "game/Module/ClosetWithCollectionItemTracking.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Closet.h"
#include "game/Module/ItemPartManager.h"

void ClosetWithCollectionItemTracking::OnStart() {
    UpdateStatus();
}

void ClosetWithCollectionItemTracking::OnEnable() {
    if (ItemPartManager* item = thisItemManager.Get())
        item->OnCollectFinished.Subscribe(
            engine::HandlerKey{this, "OnCollectFinished"}, [this] { UpdateStatus(); }, Life());
}

void ClosetWithCollectionItemTracking::OnDisable() {
    if (ItemPartManager* item = thisItemManager.Get())
        item->OnCollectFinished.Unsubscribe(engine::HandlerKey{this, "OnCollectFinished"});
}

void ClosetWithCollectionItemTracking::UpdateStatus() {
    ItemPartManager* item = thisItemManager.Get();
    Closet* closet = thisFinalCloset.Get();
    // With either reference missing, the closet keeps the look it has.
    if (item && closet) closet->Open(item->isComplete());
}

KEYHOLE_REFLECT(ClosetWithCollectionItemTracking, engine::Component, FIELD(thisItemManager),
                FIELD(thisFinalCloset))

static const bool kClosetWithCollectionItemTrackingProgress =
    ProgressModel::Declare<ClosetWithCollectionItemTracking>(
        [](const ClosetWithCollectionItemTracking& c, ProgressModel& m) {
            if (c.thisItemManager && c.thisFinalCloset)
                m.Follows(*c.thisFinalCloset, m.Complete(c.thisItemManager->thisPartManager));
        });
