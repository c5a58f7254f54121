#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObjWithDrag.h"

/// Keys dealt random angles and turned by the finger to their notch; judged on release.
class Puzzle41 : public Password {
  public:
    /// A key: its mark turns with it and must reach the notch.
    class Key {
      public:
        engine::Ref<engine::Transform> thisTran;
        engine::Ref<engine::Transform> thisCheckPoint;
        engine::Ref<engine::Transform> thisCorrectPoint;

        /// The mark within 0.15 of the notch.
        bool isCorrectPos() const;
    };

    std::vector<Key> ListKey;
    RotateObjWithDrag thisRotateObjWithDrag;
    engine::Ref<engine::Transform> thisCurrentKey;
    std::shared_ptr<const engine::AudioClipAsset> auMousedown;
    std::shared_ptr<const engine::AudioClipAsset> auMouseUp;

    void OnStart() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// Every key's mark at its notch (a puzzle without keys never is).
    bool IsSolved() const;
};
