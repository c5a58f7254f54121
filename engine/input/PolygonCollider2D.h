#pragma once

#include <vector>

#include "engine/input/Collider2D.h"

namespace engine {

/// A simple polygon through `points` (local space, shifted by `offset`), closed implicitly.
/// Fewer than three points enclose nothing.
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points;

  protected:
    bool ContainsLocal(Vec2 localPoint) const override;
};

}  // namespace engine
