#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"

namespace engine {

class PointerDispatcher;

/// A 2D hit area on its object, in the object's local space (position, rotation and scale of its
/// transform apply). Only colliders that are enabled on active objects are found by the point
/// query and receive pointer hooks.
class Collider2D : public Component {
  public:
    /// Centre of the shape in local space.
    Vec2 offset;

    /// Registers the collider with the point query (it is found once enabled on an active object).
    Collider2D();
    /// Leaves the point query.
    ~Collider2D() override;

    /// True when the world point lies inside the shape (edges included).
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Enabled, on an active object and not being destroyed.
    bool IsQueryable() const;
    /// Increases with creation; later colliders win ties in the point query.
    std::uint64_t CreationSerial() const { return serial; }

    /// Every live collider, in creation order (the point query filters them).
    static const std::vector<Collider2D*>& All();

    /// Joins its world's pointer-hook dispatch.
    void OnCreate() override;

  protected:
    /// The shape test in world space; by default the point is taken into local space.
    virtual bool ContainsWorld(Vec2 worldPoint) const;
    /// The shape test in local space (offset not yet removed).
    virtual bool ContainsLocal(Vec2 localPoint) const = 0;

  private:
    std::uint64_t serial = 0;
    // Keeps the world's pointer dispatch alive while colliders exist.
    std::shared_ptr<PointerDispatcher> dispatcher;
};

}  // namespace engine
