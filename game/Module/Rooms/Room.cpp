/*
 * Caches a room's object and transform at creation, and switches the room on or off. Entering runs
 * in a fixed order: the event, the sound, a possible advert, then the activation itself. Switching
 * and queries do not rely on the cached references, so they also work on a room that has not been
 * created yet.
 */
#include "game/Module/Rooms/Room.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Module/TheEventManager.h"

void Room::OnCreate() {
    thisObj = GetObject();
    thisTran = GetTransform();
}

bool Room::IS_ACTIVE() const {
    return GetObject() && GetObject()->ActiveInHierarchy();
}

// The current state is not checked: setting true on a room that is already active repeats the
// event, the sound and the advert request.
void Room::IS_ACTIVE(bool value) {
    if (value) {
        TheEventManager::TriggerRoomEvent(TheEventManager::ROOM_EVENT::RoomLoaded, this);
        if (TheAudioManager* audio = TheAudioManager::GetInstance(); audio && auActive)
            audio->SOUND.PlayOneShot(auActive, 1.f);
        // Not while the gameplay scene is still settling.
        MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
        TheAdsManager* ads = TheAdsManager::Instance.Get();
        if (gameplay && ads && gameplay->thisCountTime.isInGame)
            ads->ShowInterstitialAdsWithGameplayCountTime();
    }
    // The room may not have been created yet (authored inactive): use its own object.
    if (engine::Object* o = GetObject()) o->SetActive(value);
}

engine::Vec2 Room::vPOS() const {
    // thisTran is empty until OnCreate has run, so the component's own transform stands in until
    // then.
    const engine::Transform* t = thisTran ? thisTran.Get() : GetTransform();
    return t ? t->Position().XY() : engine::Vec2{};
}

void Room::AddCamera() {
    engine::Transform* t = GetTransform();
    // Stops at the first match. When no direct child has a camera, the previous thisRoomCamera
    // stays.
    for (std::size_t i = 0; t && i < t->ChildCount(); ++i) {
        engine::Object* child = t->GetChild(i)->GetObject();
        if (auto* camera = child->GetComponent<engine::Camera>()) {
            thisRoomCamera = camera;
            return;
        }
    }
}

KEYHOLE_REFLECT(Room, engine::Component, FIELD(eKindOfRoom), FIELD(isRequireFaceEff),
                FIELD(thisRoomCamera), FIELD(auActive))

static const bool kRoomProgress =
    ProgressModel::Declare<Room>([](const Room& r, ProgressModel& m) { m.AddRoom(r); });
