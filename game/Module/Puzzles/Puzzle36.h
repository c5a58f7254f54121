#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Module/Password.h"
#include "game/Module/RotateObjWithDrag.h"

/// Three discs dealt random angles and turned by the finger; solved when they show the same
/// angle within ten degrees, judged on release.
class Puzzle36 : public Password {
  public:
    RotateObjWithDrag thisRotateObjWithDrag;
    /// The discs; the check compares the first three.
    std::vector<engine::Ref<engine::Transform>> ListCircleTran;
    engine::Ref<engine::Transform> thisCurrentCircle;
    /// Shown once solved.
    engine::Ref<engine::Object> ojbFinished;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;
    std::shared_ptr<const engine::AudioClipAsset> auMouseUp;

    /// Random angles; the solved flag was read when the puzzle was created.
    void OnStart() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// The first three discs within 10 whole degrees of each other, pair by pair.
    bool IsSolved() const;

    /// The disc under the pointer, or nothing.
    engine::Transform* DiscUnderPointer();
};
