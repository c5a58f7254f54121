#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "game/Module/MovingObj.h"

class MovingObjWithDrag;
class Puzzle13;
namespace engine {
class AudioClipAsset;
class Transform;
}  // namespace engine

/// One object of the self-sorting row. It takes the press and release on its own collider;
/// its drag component (on the same object) does the dragging, its eased mover the gliding
/// into a slot.
class Puzzle13_Candlestick : public engine::Component {
  public:
    engine::Ref<Puzzle13> thisPuzzle;
    MovingObj thisMovingObj;
    engine::Ref<MovingObjWithDrag> thisDragObj;
    /// Where the object belongs.
    engine::Ref<engine::Transform> tranCorrectPos;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;
    std::shared_ptr<const engine::AudioClipAsset> auMouseUp;

    /// World position of the drag component's transform.
    engine::Vec3 vPOS() const;
    /// Closer than 0.2 to the target.
    bool isCorrectPos() const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnPress(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;

  private:
    /// Taken up while the puzzle was unsolved: its release puts it back in the row.
    bool isTaken = false;
    bool PuzzleSolved() const;
    void Lift(bool up);
};
