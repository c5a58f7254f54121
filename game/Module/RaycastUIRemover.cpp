/*
 * Tells whether the pointer is over the UI, asking the IsUIElementAt hook if one is set and
 * engine::UI otherwise.
 */
#include "game/Module/RaycastUIRemover.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/UI.h"

bool RaycastUIRemover::isTouchedUI() {
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        // A touch that has just ended is looked up by its finger id, or by its own position when
        // the hook is set.
        if (touch.phase == engine::TouchPhase::Ended)
            return IsUIElementAt ? IsUIElementAt(touch.position)
                                 : engine::UI::IsPointerOverUI(touch.fingerId);
    }
    return IsUIAt(engine::Input::PointerPosition());
}

bool RaycastUIRemover::IsUIAt(engine::Vec2 screenPos) {
    return IsUIElementAt ? IsUIElementAt(screenPos) : engine::UI::IsScreenPointOverUI(screenPos);
}

KEYHOLE_REFLECT(RaycastUIRemover, engine::Component)
