#include "game/Module/RotateObj.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

void RotateObj::Rotate(engine::Transform* _tranRot, bool _clockDir) {
    if (isAllowRotate || !_tranRot) return;
    tranRot = _tranRot;
    const engine::Vec3 e = _tranRot->EulerAngles();
    quaTarget = engine::Quat::Euler(e.x, e.y, e.z + (_clockDir ? fOffsetZ : -fOffsetZ));
    isAllowRotate = true;
}

void RotateObj::Update() {
    if (!isAllowRotate || !tranRot) return;
    const engine::Quat next = engine::Quat::Lerp(tranRot->Rotation(), quaTarget, fSpeed);
    tranRot->SetRotation(next);
    if (engine::Quat::Angle(tranRot->Rotation(), quaTarget) < 0.05f) {
        tranRot->SetRotation(quaTarget);
        isAllowRotate = false;
        Finished();
    }
}

void RotateObj::SetRandomZAngle(engine::Transform* _tranRot) {
    if (!_tranRot) return;
    _tranRot->SetEulerAngles({0, 0, fOffsetZ * static_cast<float>(engine::Random::Range(0, 10))});
}

int RotateObj::GetAngleZ360(const engine::Transform* _tran) {
    if (!_tran) return 0;
    double a = std::fmod(static_cast<double>(_tran->EulerAngles().z) + 360.0, 360.0);
    // The angle comes back through a quaternion: drop its last-digit noise so an authored half
    // degree stays a half, then round half to even (the default rounding mode).
    a = std::round(a * 1e3) / 1e3;
    int whole = static_cast<int>(std::nearbyint(a));
    if (whole >= 360) whole -= 360;
    if (whole < 0) whole += 360;
    return whole;
}

KEYHOLE_REFLECT(RotateObj, void, FIELD(fSpeed))
