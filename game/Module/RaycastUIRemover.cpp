#include "Module/RaycastUIRemover.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

bool RaycastUIRemover::isTouchedUI() {
    if (!IsUIElementAt) return false;
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Ended) return IsUIElementAt(touch.position);
    }
    return IsUIElementAt(engine::Input::PointerPosition());
}

KEYHOLE_REFLECT(RaycastUIRemover, engine::Component)
