#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"

/// A gem of a Puzzle57.
class Puzzle57_Gem : public engine::Component {
  public:
    engine::Ref<engine::Transform> tranThis;

    /// World x and y.
    engine::Vec2 vPOS() const;

    void OnCreate() override;
};
