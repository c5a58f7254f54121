/*
 * Counts frame time down from fTimelife and ends the object when none is left. Each enable
 * restarts the full count, so a deactivated object can be used again.
 */
#include "game/Module/TimeLife.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM(TimeLife::ACTIVE, DESTROY, ACTIVE)
KEYHOLE_REFLECT(TimeLife, engine::Component, FIELD(eActive), FIELD(fTimelife))

void TimeLife::OnEnable() {
    fCountTime = fTimelife;
}

void TimeLife::OnUpdate() {
    fCountTime -= engine::Time::DeltaTime();
    // A lifetime of 0 ends the object on its first update.
    if (fCountTime > 0.0f) return;
    if (eActive == ACTIVE::ACTIVE)
        GetObject()->SetActive(false);
    else if (!GetObject()->IsDestroying())
        GetWorld()->Destroy(GetObject());
}
