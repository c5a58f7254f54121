#include "Module/ItemTv.h"

#include "Module/Password.h"
#include "engine/reflect/Reflect.h"

void ItemTv::TouchMe() {
    if (Password* puzzle = thisElectricPuzzle.Get(); puzzle && puzzle->UNLOCKED())
        ItemToUI::TouchMe();
}

KEYHOLE_REFLECT(ItemTv, ItemToUI, FIELD(thisElectricPuzzle), FIELD(objBrocken))
