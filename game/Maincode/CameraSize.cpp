/*
 * Rescales an orthographic camera once, at creation, from the screen ratio and fOffsize; a
 * phone_21 device keeps its authored size.
 */
#include "game/Maincode/CameraSize.h"

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_REFLECT(CameraSize, engine::Component, FIELD(fOffsize))

void CameraSize::OnCreate() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (thisKindOfDevice.eDevice() == KindOfDevice::DEVICE::phone_21) return;
    // Size 5 at ratio 1.78 with fOffsize 0.85 becomes about 5.57.
    fScreenSize = thisKindOfDevice.GetScreenRatio();
    TheDataManager::DebugLog("ScreenSize: " + std::to_string(fScreenSize));
    // 21/9 as a single-precision constant: the width the authored size shows on a 21:9 screen.
    if (camera && fScreenSize > 0.0f)
        camera->orthographicSize = fOffsize * (camera->orthographicSize * 2.3333333f / fScreenSize);
}
