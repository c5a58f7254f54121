#pragma once

#include "Module/Rooms/Room.h"
#include "engine/core/Ref.h"

class Password;

/// A room that hosts one puzzle.
class PuzzleRoom : public Room {
  public:
    engine::Ref<Password> _password;

    PuzzleRoom() { eKindOfRoom = TheEnumManager::KIND_OF_ROOM::puzzle_room; }

    /// The room's puzzle, or nothing.
    Password* thisPassword() const { return _password.Get(); }

    /// Authoring command "Auto get class_password": takes the puzzle on the same object and
    /// hands it the room's camera; logs "<name>: Password is null!" when there is none.
    void AutoGetPassword();
};
