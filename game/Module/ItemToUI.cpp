#include "Module/ItemToUI.h"

#include "Module/Rooms/Room.h"
#include "engine/reflect/Reflect.h"

void ItemToUI::TouchMe() {
    LoadRoom(thisRoomUI.Get());
}

KEYHOLE_REFLECT(ItemToUI, Item, FIELD(thisRoomUI))
