#pragma once

#include "engine/core/Ref.h"
#include "game/Module/Rooms/Room.h"

class Password;

/// A room that hosts one puzzle.
class PuzzleRoom : public Room {
  public:
    engine::Ref<Password> _password;

    PuzzleRoom() { eKindOfRoom = TheEnumManager::KIND_OF_ROOM::puzzle_room; }

    /// Takes the puzzle on the room's object (or below it) when none is authored, and hands it
    /// the room's camera when it has none.
    void OnCreate() override;

    /// The room's puzzle, or nothing. Before the room is first created (rooms are authored
    /// inactive) the puzzle on its object is found without being stored.
    Password* thisPassword() const;

    /// Authoring command "Auto get class_password": takes the puzzle on the same object and
    /// hands it the room's camera; logs "<name>: Password is null!" when there is none.
    void AutoGetPassword();

  private:
    Password* FindPassword() const;
};
