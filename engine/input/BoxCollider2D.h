#pragma once

#include "engine/input/Collider2D.h"

namespace engine {

/// An axis-aligned rectangle in local space, `size` wide and high around `offset`.
class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};

  protected:
    bool ContainsLocal(Vec2 localPoint) const override;
};

}  // namespace engine
