/*
 * A tap goes straight to LoadRoom with the linked room, and the same link is declared to the
 * progress model without a condition.
 */
#include "game/Module/ItemToUI.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Rooms/Room.h"

void ItemToUI::TouchMe() {
    LoadRoom(thisRoomUI.Get());
}

KEYHOLE_REFLECT(ItemToUI, Item, FIELD(thisRoomUI))

static const bool kItemToUIProgress = ProgressModel::Declare<ItemToUI>(
    [](const ItemToUI& i, ProgressModel& m) { m.Links(*i.GetObject(), {}, i.thisRoomUI.Get()); });
