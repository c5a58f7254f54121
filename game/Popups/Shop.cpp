/*
 * Registers the shop popup for reflection, with no fields of its own.
 */
#include "game/Popups/Shop.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(Shop, Popup)
