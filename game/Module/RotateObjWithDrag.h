#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec3.h"
#include "engine/render/Camera.h"

/// Turns an object to follow the pointer around its centre, keeping the angle at which it was
/// grabbed, and measures its angle.
class RotateObjWithDrag {
  public:
    float fSpeed = 5;
    engine::Ref<engine::Transform> tranOfRatotionObj;
    /// The object's centre on screen at the grab.
    engine::Vec3 vScreenPos;
    /// Pointer minus centre at the grab, on screen.
    engine::Vec3 vMouseDeta;
    /// Object angle minus pointer angle at the grab, in degrees.
    float angleOffset = 0;

    engine::Transform* thisTran() const { return tranOfRatotionObj.Get(); }

    /// The grab: call when the player presses on the object.
    void Init(engine::Transform* _tran, engine::Camera* _camera);
    /// Follows the pointer: call while the player drags.
    void RotateObj(engine::Transform* _tranOfRatotionObj);
    static int GetAngleZ360(const engine::Transform* _tran);
    /// A random whole angle from 10 to 359.
    void SetRandomAngleZ(engine::Transform* _tran);
    void SetAngleZ(engine::Transform* _tran, float _angle);
    /// Within `_offsetDeg` of upright (either side).
    bool IsCorrectAngle(const engine::Transform* _tranOfRotation, float _offsetDeg) const;
};
