#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"

/// A constant spin about the screen axis, by a fixed angle per frame.
class RotationEffect : public engine::Component {
  public:
    engine::Ref<engine::Transform> tranRotation;
    float fSpeed = 0.0f;
    bool isAllow = false;
    engine::Vec3 vEuler{0, 0, 0};

    void OnStart() override;
    void OnUpdate() override;
};
