#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObjWithDrag.h"

/// A clock whose two hands are dragged round; solved when both point where they must, judged
/// when the finger is lifted.
class Puzzle44 : public Password {
  public:
    /// A hand: a point on it and where that point must be.
    class ClockArrow {
      public:
        engine::Ref<engine::Transform> tranCheckPoint;
        engine::Ref<engine::Transform> tranCorrectPoint;

        /// Within 0.1.
        bool isCorrect() const;
    };

    RotateObjWithDrag thisRorateObj;
    ClockArrow thisHour;
    ClockArrow thisMin;
    /// The hand being turned.
    engine::Ref<engine::Transform> tranArrow;
    std::shared_ptr<const engine::AudioClipAsset> auTouch;

    void OnUpdate() override;
    void CheckFinish() override;
    /// Both hands where they must point.
    bool IsSolved() const;
};
