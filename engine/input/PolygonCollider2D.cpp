/*
 * Tests a point against the polygon by even-odd ray casting toward +x, after an edge check that
 * returns at once.
 */
#include "engine/input/PolygonCollider2D.h"

#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

bool PolygonCollider2D::ContainsLocal(Vec2 localPoint) const {
    const std::size_t n = points.size();
    if (n < 3) return false;
    const Vec2 p = localPoint - offset;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = points[i];
        const Vec2 b = points[j];
        // A point on an edge counts as inside, like the other shapes.
        const Vec2 ab = b - a;
        const Vec2 ap = p - a;
        const float cross = ab.x * ap.y - ab.y * ap.x;
        const float dot = Vec2::Dot(ap, ab);
        if (std::abs(cross) <= 1e-6f && dot >= 0 && dot <= Vec2::Dot(ab, ab)) return true;
        // The strict comparison skips horizontal edges, so the division below never has a zero
        // divisor. With a=(0,0), b=(2,2) and p=(0,1), x is 1 and the result flips.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::PolygonCollider2D, engine::Collider2D, FIELD(points))
