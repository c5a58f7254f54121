// The reflection declarations of the core classes every component derives from; core itself
// knows nothing of reflection.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::Component, void)
KEYHOLE_REFLECT(engine::Transform, engine::Component)
