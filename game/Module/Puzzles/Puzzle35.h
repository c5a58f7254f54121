#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObj.h"

/// Discs turned a quarter at a time; solved when every disc's mark has reached its place.
class Puzzle35 : public Password {
  public:
    /// One disc: its own tap target, the symbols on it and the mark that turns with it.
    class Circle {
      public:
        engine::Ref<Puzzle35> thisPuzzle;
        engine::Ref<engine::Transform> thisTran;
        /// Kept upright while the disc turns.
        std::vector<engine::Ref<engine::Transform>> List_sym_tran;
        RotateObj thisRotateObj{90};
        engine::Ref<engine::Transform> thisCheckPoint;
        engine::Ref<engine::Transform> thisCorrectPoint;

        /// The mark within 0.3 of its place.
        bool isCorrectPos() const;
    };

    std::vector<Circle> List_cirlce;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;

    /// Symbols start level whatever angle their disc starts at.
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// Every disc's mark on its place (a puzzle without discs never is).
    bool IsSolved() const;

  private:
    void OnDiscFinished(RotateObj* disc);
};
