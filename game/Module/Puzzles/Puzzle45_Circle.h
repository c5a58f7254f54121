#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/RotateObj.h"

/// A ring of a Puzzle45: turns one 7-degree step after each wrong gem, unless it is static.
class Puzzle45_Circle : public engine::Component {
  public:
    bool isStaticCircle = false;
    RotateObj thisRotateObj{7};
    /// The direction handed to each turn.
    bool isClock = true;
    engine::Ref<engine::Transform> thisTran;
    /// A turn is under way.
    bool isRotating = false;

    /// Starts one step in its own direction; a static ring stays.
    void Rotate();
    /// Back to angle zero, dropping a turn under way.
    void ResetAngle();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void OnTurnFinished(RotateObj* turn);
};
