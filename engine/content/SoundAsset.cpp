/*
 * Reflects SoundAsset with engine::Asset named as its base.
 */
#include "engine/content/SoundAsset.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::SoundAsset, engine::Asset)
