#pragma once

#include "engine/core/Ref.h"
#include "game/Module/Item.h"

class Room;

/// An item that leads to another room, usually a close-up.
class ItemToUI : public Item {
  public:
    engine::Ref<Room> thisRoomUI;

    void OnStart() override { Init(); }
    /// Switches to thisRoomUI; no touch sound.
    void TouchMe() override;
};
