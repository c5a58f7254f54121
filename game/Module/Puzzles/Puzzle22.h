#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObj.h"

class Puzzle22_Sym;

/// Rings that carry symbols round in steps of 60 degrees; a symbol where two rings overlap
/// goes with whichever ring turns. Solved when the check points hold only target symbols.
class Puzzle22 : public Password {
  public:
    /// One ring: its tap button, its centre and a point on its rim.
    class Circle {
      public:
        engine::Ref<Puzzle22> thisPuzzle;
        engine::Ref<engine::Object> objButtonRotation;
        engine::Ref<engine::Transform> tranCircle;
        engine::Ref<engine::Transform> tranDisTarget;
        RotateObj thisRotateObj{60};

        /// The ring's radius: centre to rim point.
        float fDistance() const;
        /// The move rule: a symbol this close to the centre (inside the radius) rides the turn.
        bool Carries(const engine::Vec3& symbol) const;
    };

    std::vector<engine::Ref<Puzzle22_Sym>> LIST_SYM;
    std::vector<Circle> LIST_CIRCLE;
    std::vector<engine::Ref<engine::Transform>> LIST_CHECK_POINT;
    std::shared_ptr<const engine::AudioClipAsset> auTouch;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// The check points hold no symbol that is not a target.
    bool IsSolved() const;
    /// Every symbol back where it started, under the puzzle again; the rings stay turned.
    void ResetPuzzle() override;

    /// Takes the symbols inside the ring of `button` onto it and starts its turn.
    void TurnRing(engine::Object* button);

  private:
    void OnRingFinished(RotateObj* ring);
};
