/*
 * Registers thisHintPage for reflection, with CollectionItemData as the base.
 */
#include "game/Scripobject/CollectionItemDataHint.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(CollectionItemDataHint, CollectionItemData, FIELD(thisHintPage))
