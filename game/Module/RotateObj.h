#pragma once

#include "engine/core/Event.h"
#include "engine/core/Quat.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// Turns an object by a fixed step about the screen axis and eases it into place; its owner
/// steps it every frame.
class RotateObj {
  public:
    engine::Ref<engine::Transform> tranRot;
    /// Fraction of the remaining turn covered per frame.
    float fSpeed = 0.2f;
    /// The step angle in degrees.
    float fOffsetZ = 90;
    engine::Quat quaTarget;
    bool isAllowRotate = false;
    /// Fired with this object when a turn arrives.
    engine::Event<RotateObj*> OnFinished;

    RotateObj() = default;
    explicit RotateObj(float _offsetZ) : fOffsetZ(_offsetZ) {}

    /// Starts a turn by +fOffsetZ (clockDir) or -fOffsetZ; ignored while one is in progress.
    void Rotate(engine::Transform* _tranRot, bool _clockDir);
    /// The per-frame step: eases towards the target, snapping under 0.05 degrees.
    void Update();
    /// A random multiple (0..9) of the step angle.
    void SetRandomZAngle(engine::Transform* _tranRot);
    /// The z angle rounded to a whole degree (halves to even), 0..359.
    static int GetAngleZ360(const engine::Transform* _tran);
    void Finished() { OnFinished.Post(this); }
};
