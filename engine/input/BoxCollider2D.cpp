/*
 * Tests a local point against a rectangle centred on offset.
 */
#include "engine/input/BoxCollider2D.h"

#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

bool BoxCollider2D::ContainsLocal(Vec2 localPoint) const {
    const Vec2 d = localPoint - offset;
    // Absolute sizes let a negative width act as its positive one: -2 accepts d.x from -1 to 1.
    return std::abs(d.x) <= std::abs(size.x) * 0.5f && std::abs(d.y) <= std::abs(size.y) * 0.5f;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::BoxCollider2D, engine::Collider2D, FIELD(size))
