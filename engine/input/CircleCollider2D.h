#pragma once

#include "engine/input/Collider2D.h"

namespace engine {

/// A circle of `radius` around `offset`. The radius scales with the larger of the object's x and
/// y scale, so the shape stays round under uneven scaling.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    bool ContainsWorld(Vec2 worldPoint) const override;
    bool ContainsLocal(Vec2 localPoint) const override;
};

}  // namespace engine
