#include "game/Popups/Processing.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(Processing, Popup, FIELD(fLifeTime), FIELD(tranLoading), FIELD(fSpeed))

void Processing::OnEnable() {
    fCountTime = fLifeTime;
}

void Processing::OnUpdate() {
    if (fCountTime <= 0.0f) return;
    fCountTime -= engine::Time::DeltaTime();
    // Directly, not through the UI manager: it stays listed and nothing is announced.
    if (fCountTime <= 0.0f) Active(false);
    vEuler.z += fSpeed;
    if (tranLoading) tranLoading->SetLocalEulerAngles(vEuler);
}
