#include "game/Module/ItemToUI.h"

#include "engine/reflect/Reflect.h"
#include "game/Module/Rooms/Room.h"

void ItemToUI::TouchMe() {
    LoadRoom(thisRoomUI.Get());
}

KEYHOLE_REFLECT(ItemToUI, Item, FIELD(thisRoomUI))
