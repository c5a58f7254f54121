#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {
class Transform;
}

/// A place on the sliding-tile board; its first child marks the spot.
class Puzzle55_Point : public engine::Component {
  public:
    engine::Transform* tranPos = nullptr;
    std::vector<engine::Ref<Puzzle55_Point>> LIST_NEIGHBOR;

    /// World x/y of the spot, (0, 0) without one.
    engine::Vec2 vPOS() const;
    void OnCreate() override;
};
