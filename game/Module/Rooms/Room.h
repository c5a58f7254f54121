#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/render/Camera.h"
#include "game/Module/TheEnumManager.h"

/// One fixed view of the house: the root of its items, its camera and, for a puzzle room, its
/// puzzle. The room manager keeps exactly one room active.
class Room : public engine::Component {
  public:
    TheEnumManager::KIND_OF_ROOM eKindOfRoom = TheEnumManager::KIND_OF_ROOM::main_room;
    /// Takes part in the black fade between two rooms that both ask for it.
    bool isRequireFaceEff = false;
    engine::Ref<engine::Object> thisObj;
    engine::Ref<engine::Camera> thisRoomCamera;
    /// Position in the room manager's list.
    int iIndex = 0;
    /// Played once each time the room is set active.
    std::shared_ptr<const engine::AudioClipAsset> auActive;
    engine::Ref<engine::Transform> thisTran;

    void OnCreate() override;

    /// Whether the room's object is active in the scene.
    bool IS_ACTIVE() const;
    /// True: announces RoomLoaded (listeners run before the object is activated), plays
    /// auActive; then (de)activates the room's object.
    void IS_ACTIVE(bool value);
    /// The x and y of the room's position.
    engine::Vec2 vPOS() const;

    /// Authoring command "Add camera": the camera of the first direct child that has one.
    void AddCamera();
};
