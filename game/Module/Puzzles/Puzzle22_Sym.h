#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"

/// A symbol riding the rings of a Puzzle22; it stays upright whatever ring carries it.
class Puzzle22_Sym : public engine::Component {
  public:
    /// Belongs on a check point.
    bool isTarget = false;
    engine::Ref<engine::Transform> tranThis;
    /// World position before the first frame.
    engine::Vec3 vOrinalPos;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};
