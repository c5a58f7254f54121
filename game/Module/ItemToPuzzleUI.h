#pragma once

#include "engine/core/Ref.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Item.h"

class Password;
class Room;

/// An item that leads to a puzzle room once its items are in.
class ItemToPuzzleUI : public Item {
  public:
    ThePartOfItemManager thisPart;
    engine::Ref<Room> GoToRoomPuzzle;
    engine::Ref<Password> thisPassword;
    /// Leads to the puzzle room also after the puzzle is solved.
    bool isAlwayGoToPasswordUI = false;

    void OnStart() override;
    void TouchMe() override;
};
