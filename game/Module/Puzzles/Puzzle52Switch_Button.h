#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"

/// A switch of a Puzzle52_Switch: two looks, on and off.
class Puzzle52Switch_Button : public engine::Component {
  public:
    engine::Ref<engine::Object> objOn;
    engine::Ref<engine::Object> objOff;
    engine::Ref<engine::Transform> thisTran;

    /// Whether the on look is shown.
    bool isActive() const;
    /// Shows one look and hides the other.
    void isActive(bool value);
    /// Local x and y: where the puzzle's line passes through this switch.
    engine::Vec2 vPOS() const;

    /// Every switch starts off.
    void OnStart() override;
};
