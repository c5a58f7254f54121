/*
 * Turns the safe area into fractions of the screen size and sets them as the panel's anchors,
 * once, at creation.
 */
#include "game/Module/SafeAreaFitter.h"

#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

KEYHOLE_REFLECT(SafeAreaFitter, engine::Component)

void SafeAreaFitter::OnCreate() {
    engine::RectTransform* panel = GetComponent<engine::RectTransform>();
    const float width = static_cast<float>(engine::App::ScreenWidth());
    const float height = static_cast<float>(engine::App::ScreenHeight());
    if (!panel || width <= 0.0f || height <= 0.0f) return;
    const engine::ScreenRect safe = engine::UI::SafeArea();
    panel->anchorMin = {safe.x / width, safe.y / height};
    // On a screen 1000 wide, a safe area that starts at 50 and is 900 wide gives x anchors of 0.05
    // and 0.95.
    panel->anchorMax = {(safe.x + safe.width) / width, (safe.y + safe.height) / height};
}
