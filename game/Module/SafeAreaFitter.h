#pragma once

#include "engine/core/Component.h"

/// Fits its UI panel's anchors to the screen's safe area (clear of notches and rounded corners).
class SafeAreaFitter : public engine::Component {
  public:
    void OnCreate() override;
};
