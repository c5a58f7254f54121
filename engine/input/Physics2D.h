#pragma once

#include <functional>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;
class Object;

/// Point queries over the live 2D colliders.
class Physics2D {
  public:
    /// Tells how an object is drawn relative to others (higher draws on top). The renderer
    /// registers one (sprite renderer order, sorting groups); without one every object is 0.
    using SortingOrderProvider = std::function<int(const Object& object)>;

    /// The collider under a world point on an active object, the topmost as drawn: highest
    /// sorting order, then nearest the camera (highest world z), then created last. nullptr when
    /// none.
    static Collider2D* OverlapPoint(Vec2 worldPoint);
    /// Every collider under the point, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
    /// Installs the sorting-order provider (an empty one restores the default).
    static void SetSortingOrderProvider(SortingOrderProvider provider);
    /// The sorting order of an object as the point query sees it.
    static int SortingOrderOf(const Object& object);
};

}  // namespace engine
