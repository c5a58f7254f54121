#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/Module/RotateObjWithDrag.h"

namespace engine {
class AudioClipAsset;
}
class Puzzle21;

/// One circle of a Puzzle21, turned by dragging on its own collider.
class Puzzle21_Circle : public engine::Component {
  public:
    engine::Ref<Puzzle21> thisPuzzle;
    RotateObjWithDrag thisRotateObj;
    engine::Ref<engine::Camera> thisCamera;
    engine::Ref<engine::Transform> thisTran;
    /// Turns with the circle.
    engine::Ref<engine::Transform> tranCheckPoint;
    engine::Ref<engine::Transform> tranCorrectCheckPoint;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;
    std::shared_ptr<const engine::AudioClipAsset> auMouseUp;

    /// The mark within 0.2 of its target.
    bool isCorrect() const;

    void OnCreate() override;
    void OnPress(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    /// Checks the puzzle on every release, solved or not.
    void OnRelease(const engine::PointerEvent& e) override;

  private:
    bool IsSolved() const;
};
