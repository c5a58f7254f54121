#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/RotateObj.h"

class Puzzle42;

/// A card of a Puzzle42: turns by 90 degrees per tap and asks its puzzle to check when a turn
/// ends.
class Puzzle42_Card : public engine::Component {
  public:
    engine::Ref<Puzzle42> thisPuzzle;
    /// Whether this card's orientation matters.
    bool isNeedToCheck = true;
    RotateObj thisRotateObj{90};
    engine::Ref<engine::Transform> thisTran;

    /// Upright to the whole degree, or a card that does not matter.
    bool isCorrect() const;

    void OnCreate() override;
    /// A random start: a multiple (0..9) of a quarter turn.
    void OnStart() override;
    void OnUpdate() override;

  private:
    void OnTurnFinished(RotateObj* turn);
};
