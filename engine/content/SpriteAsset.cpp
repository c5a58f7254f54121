/*
 * Reflects SpriteAsset with engine::Asset named as its base.
 */
#include "engine/content/SpriteAsset.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::SpriteAsset, engine::Asset)
