/*
 * Uses the linked item's id in place of strHintId; without an item the id is empty.
 */
#include "game/Scripobject/Hints/ItemHintData.h"

#include "engine/reflect/Reflect.h"
#include "game/Scripobject/CollectionItemData.h"

std::string ItemHintData::strHINT_ID() const {
    return thisItemData ? thisItemData->strId : std::string();
}

KEYHOLE_REFLECT(ItemHintData, HintData, FIELD(thisItemData))
