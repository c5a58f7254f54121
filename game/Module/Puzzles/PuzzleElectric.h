#pragma once

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class MovingObjWithDrag;
namespace engine {
class Transform;
}

/// A plug dragged into its socket. The puzzle sits on the plug's collider and drives the plug's
/// drag component (kept on an object without a collider, so it gets no hooks of its own).
class PuzzleElectric : public Password {
  public:
    engine::Ref<MovingObjWithDrag> thisMovingDrag;
    /// The socket.
    engine::Ref<engine::Transform> tranCheckPoint;
    /// The plug's picture, grown while held.
    engine::Ref<engine::Transform> tranPlug;

    void OnStart() override;
    void OnPress(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;
    /// Closer than 0.5 to the socket: the plug snaps onto it and the puzzle is solved.
    void CheckFinish() override;
    /// The plug closer than 0.5 to the socket.
    bool IsPlugIn() const;
};
