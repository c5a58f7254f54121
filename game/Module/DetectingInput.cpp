/*
 * Turns a pointer drag into one of four directions. A press stores the starting point, and each
 * Update while the pointer is held compares the current point with it until one axis passes the
 * threshold.
 */
#include "game/Module/DetectingInput.h"

#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"

engine::Vec2 DetectingInput::PointerWorld() const {
    const engine::Vec2 screen = engine::Input::PointerPosition();
    engine::Camera* camera = thisCamera.Get();
    // Without a camera, distances are in screen units, and fDistanceOffset is then measured in
    // those.
    return camera ? camera->ScreenToWorldPoint(screen).XY() : screen;
}

void DetectingInput::Update() {
    if (engine::Input::GetPointerDown()) {
        vInputDown = PointerWorld();
        isTracking = true;
    }
    if (!engine::Input::GetPointer() || !isTracking) return;
    vInput = PointerWorld();
    fDistanceX = vInput.x - vInputDown.x;
    fDistanceY = vInput.y - vInputDown.y;
    const float t = fDistanceOffset;
    KIND_OF_INPUT kind = KIND_OF_INPUT::None;
    const char* line = nullptr;
    // Horizontal tests come first: with an offset of 1, a drag of (1.2, 3) gives Right, not Up.
    if (fDistanceX > t) {
        kind = KIND_OF_INPUT::Right;
        line = "Vuot sang phai!";
    } else if (fDistanceX < -t) {
        kind = KIND_OF_INPUT::Left;
        line = "Vuot sang trai!";
    } else if (fDistanceY > t) {
        kind = KIND_OF_INPUT::Up;
        line = "Vuot len tren!";
    } else if (fDistanceY < -t) {
        kind = KIND_OF_INPUT::Down;
        line = "Vuot xuong!";
    }
    // A short move keeps tracking from the same starting point, so slow drags add up.
    if (kind == KIND_OF_INPUT::None) return;
    TheDataManager::DebugLog(line);
    // One press gives at most one direction; the next needs a new press.
    isTracking = false;
    eKindfOdInput = kind;
}

KEYHOLE_ENUM(DetectingInput::KIND_OF_INPUT, None, Click, Up, Down, Left, Right)
KEYHOLE_REFLECT(DetectingInput, void, FIELD(fDistanceOffset))
