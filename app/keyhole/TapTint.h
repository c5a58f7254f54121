#pragma once

#include "engine/core/Component.h"

/// Test-scene helper: each tap on the object's collider gives its sprite the next colour of a
/// short cycle, so a player (or a test) sees the tap arrive.
class TapTint : public engine::Component {
  public:
    /// Taps seen so far.
    int taps = 0;

    void OnTap(const engine::PointerEvent& e) override;
};
