#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"
#include "game/Popups/Popup.h"

/// The purchase spinner; it closes itself after fLifeTime seconds if nothing closes it sooner.
class Processing : public Popup {
  public:
    float fLifeTime = 60.0f;
    float fCountTime = 0.0f;
    engine::Ref<engine::Transform> tranLoading;
    float fSpeed = 0.05f;
    engine::Vec3 vEuler{0, 0, 0};

    void OnEnable() override;
    void OnUpdate() override;
};
