/*
 * Registers the film asset with reflection as a kind of engine::Asset.
 */
#include "engine/media/FilmAsset.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::FilmAsset, engine::Asset)
