/*
 * Registers the state's four fields with reflection, with void as base.
 */
#include "engine/media/AnimatorState.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::AnimatorState, void, FIELD(name), FIELD(clip), FIELD(trigger), FIELD(next))
