#include "game/Module/ItemTv.h"

#include "engine/reflect/Reflect.h"
#include "game/Module/Password.h"

void ItemTv::TouchMe() {
    if (Password* puzzle = thisElectricPuzzle.Get(); puzzle && puzzle->UNLOCKED())
        ItemToUI::TouchMe();
}

KEYHOLE_REFLECT(ItemTv, ItemToUI, FIELD(thisElectricPuzzle), FIELD(objBrocken))
