/*
 * Reflects TextFileAsset with engine::Asset named as its base.
 */
#include "engine/content/TextFileAsset.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::TextFileAsset, engine::Asset)
