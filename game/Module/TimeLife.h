#pragma once

#include "engine/core/Component.h"

/// Ends its object after a lifetime: deactivates or destroys it.
class TimeLife : public engine::Component {
  public:
    enum class ACTIVE { DESTROY = 0, ACTIVE = 1 };

    ACTIVE eActive = ACTIVE::DESTROY;
    float fTimelife = 0.0f;
    float fCountTime = 0.0f;

    void OnEnable() override;
    void OnUpdate() override;
};
