/*
 * Accumulates the spin in vEuler, read once at start, and writes all three angles back each
 * allowed frame, overwriting turns made elsewhere.
 */
#include "game/Module/RotationEffect.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(RotationEffect, engine::Component, FIELD(tranRotation), FIELD(fSpeed),
                FIELD(isAllow))

void RotationEffect::OnStart() {
    if (tranRotation) vEuler = tranRotation->EulerAngles();
}

void RotationEffect::OnUpdate() {
    if (!isAllow || !tranRotation) return;
    // Per frame, not per second.
    vEuler.z += fSpeed;
    tranRotation->SetEulerAngles(vEuler);
}
