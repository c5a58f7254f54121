/*
 * Rotates an object by dragging, in screen space. Init records the object's screen centre and the
 * gap between its angle and the pointer's; RotateObj adds that gap to the pointer's current angle,
 * so the object does not jump when grabbed. Init has to run at each grab, because the centre and
 * the gap are not updated during the drag.
 */
#include "game/Module/RotateObjWithDrag.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/Module/RotateObj.h"

namespace {

float AngleOf(float x, float y) {
    return std::atan2(y, x) * engine::Mathf::Rad2Deg;
}

}  // namespace

void RotateObjWithDrag::Init(engine::Transform* _tran, engine::Camera* _camera) {
    tranOfRatotionObj = _tran;
    if (!_tran || !_camera) return;
    const engine::Vec2 centre = _camera->WorldToScreenPoint(_tran->Position());
    vScreenPos = {centre.x, centre.y, 0};
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    vMouseDeta = {pointer.x - centre.x, pointer.y - centre.y, 0};
    const engine::Vec3 right = _tran->TransformDirection({1, 0, 0});
    // With the object at 30 degrees and the pointer at 50, the offset is -20; moving the pointer
    // to 80 then turns the object to 60.
    angleOffset = AngleOf(right.x, right.y) - AngleOf(vMouseDeta.x, vMouseDeta.y);
}

void RotateObjWithDrag::RotateObj(engine::Transform* _tranOfRatotionObj) {
    if (!_tranOfRatotionObj) return;
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    const float theta = AngleOf(pointer.x - vScreenPos.x, pointer.y - vScreenPos.y);
    _tranOfRatotionObj->SetEulerAngles({0, 0, theta + angleOffset});
}

int RotateObjWithDrag::GetAngleZ360(const engine::Transform* _tran) {
    // The leading :: is needed because inside this class the plain name RotateObj means the
    // method, not the other class.
    return ::RotateObj::GetAngleZ360(_tran);
}

void RotateObjWithDrag::SetRandomAngleZ(engine::Transform* _tran) {
    if (_tran) SetAngleZ(_tran, static_cast<float>(engine::Random::Range(10, 360)));
}

void RotateObjWithDrag::SetAngleZ(engine::Transform* _tran, float _angle) {
    if (_tran) _tran->SetEulerAngles({0, 0, _angle});
}

bool RotateObjWithDrag::IsCorrectAngle(const engine::Transform* _tranOfRotation,
                                       float _offsetDeg) const {
    const int a = GetAngleZ360(_tranOfRotation);
    // The shorter way round to 0: an angle of 350 gives 10, which passes for an offset of 15 but
    // not for 10, as the comparison is strict.
    const int distance = a < 180 ? a : 360 - a;
    return static_cast<float>(distance) < _offsetDeg;
}

KEYHOLE_REFLECT(RotateObjWithDrag, void, FIELD(fSpeed))
