/*
 * Shifts a normal room camera once at creation to suit the screen class, then reports the camera's
 * enabling and disabling to the gameplay camera manager. Both reports go through SettledGameplay,
 * so a camera toggled while isInGame is false is not reported.
 */
#include "game/Module/KindOfCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheDataManager.h"

namespace {

// Null stands both for no gameplay object and for one still starting up, so callers need a single
// test.
MainCode_Gameplay* SettledGameplay() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    return gameplay && gameplay->thisCountTime.isInGame ? gameplay : nullptr;
}

}  // namespace

void KindOfCamera::OnCreate() {
    // Filled before the early returns below, so these references are set for the other camera
    // kinds too.
    objGameobj = GetObject();
    _camera = GetComponent<engine::Camera>();
    thisTran = GetTransform();
    if (eKIND_OF_CAMERA != KIND_OF_CAMERA::normal_room_camera) return;
    TheDataManager* data = TheDataManager::GetInstance();
    if (!data) return;
    // The room view leans left by the screen's shape so the room fits the wider screens.
    float x = -1.5f;
    switch (data->ePhone) {
        case TheDataManager::PHONE::phone16:
            x = -1.5f;
            break;
        case TheDataManager::PHONE::phone21:
            x = -1.2f;
            break;
        case TheDataManager::PHONE::tablet:
            x = -1.7f;
            break;
    }
    // Only x is replaced: on a tablet a camera authored at (0, 2, -10) ends at (-1.7, 2, -10).
    engine::Vec3 p = GetTransform()->LocalPosition();
    p.x = x;
    GetTransform()->SetLocalPosition(p);
}

bool KindOfCamera::IsActive() const {
    return GetObject() && GetObject()->ActiveInHierarchy();
}

void KindOfCamera::IsActive(bool value) {
    if (GetObject()) GetObject()->SetActive(value);
}

void KindOfCamera::OnEnable() {
    if (MainCode_Gameplay* gameplay = SettledGameplay())
        gameplay->thisCameraManager.ActiveCamera(this);
}

void KindOfCamera::OnDisable() {
    if (MainCode_Gameplay* gameplay = SettledGameplay())
        gameplay->thisCameraManager.InactiveCamera(this);
}

KEYHOLE_ENUM(KindOfCamera::KIND_OF_CAMERA, normal_room_camera, puzzle_room_camera, zoom_item_camera,
             main_book, other)
KEYHOLE_REFLECT(KindOfCamera, engine::Component, FIELD(eKIND_OF_CAMERA))
