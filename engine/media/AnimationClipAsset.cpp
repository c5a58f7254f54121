/*
 * Registers the clip asset with reflection under Asset, listing no fields.
 */
#include "engine/media/AnimationClipAsset.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::AnimationClipAsset, engine::Asset)
