/*
 * Zooms an item in and out by switching the object that carries its close-up camera; getter and
 * setter both find that object through objCamera, so a missing camera is handled the same way.
 */
#include "game/Module/ItemCameraControl.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Manager/TheAudioManager.h"

engine::Object* ItemCameraControl::objCamera() const {
    engine::Camera* camera = thisItemCamera.Get();
    return camera ? camera->GetObject() : nullptr;
}

bool ItemCameraControl::isActive() const {
    engine::Object* o = objCamera();
    return !o || o->ActiveInHierarchy();
}

void ItemCameraControl::isActive(bool value) {
    engine::Object* o = objCamera();
    if (!o) return;
    // This sets the object's own flag, while the getter reads the state in the hierarchy, so under
    // an inactive parent it can still answer false.
    o->SetActive(value);
    if (!value) return;
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::sfx_zoom_camera);
}

KEYHOLE_REFLECT(ItemCameraControl, void, FIELD(thisItemCamera))
