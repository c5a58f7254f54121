/*
 * Tests points against a circle, doing the real work in world space so that uneven scaling cannot
 * stretch it.
 */
#include "engine/input/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

bool CircleCollider2D::ContainsWorld(Vec2 worldPoint) const {
    const Transform* t = GetTransform();
    if (!t) return false;
    const Vec2 centre = t->TransformPoint(Vec3(offset.x, offset.y, 0)).XY();
    const Vec3 scale = t->LossyScale();
    // Radius 0.5 under scale (2, -3) gives 0.5 * 3 = 1.5; without the absolute values a mirrored
    // axis would lose the comparison.
    const float r = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    const Vec2 d = worldPoint - centre;
    return d.x * d.x + d.y * d.y <= r * r;
}

bool CircleCollider2D::ContainsLocal(Vec2 localPoint) const {
    const Vec2 d = localPoint - offset;
    return d.x * d.x + d.y * d.y <= radius * radius;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::CircleCollider2D, engine::Collider2D, FIELD(radius))
