#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Item.h"

class Closet;
class Password;
class PuzzleRoom;
class Room;

/// A door that may need items, a solved puzzle or both; each tap does one stage: take the
/// item, open the puzzle, open the leaf, walk through. It stores nothing of its own.
class Door : public Item {
  public:
    /// The door's puzzle and the room it is solved in.
    class ThePasswordUI {
      public:
        engine::Ref<PuzzleRoom> thisPuzzleRoom;
        engine::Ref<Password> thisPassword;

        /// A puzzle room is set and its puzzle is not solved yet.
        bool isRequestPassword() const;
        /// Switches to the puzzle room.
        void LoadPasswordUI();
    };

    engine::Ref<Closet> thisCloset;
    engine::Ref<Room> goToRoom;
    ThePartOfItemManager thisPart;
    ThePasswordUI thisPasswordUI;
    /// Needs neither items nor a puzzle.
    bool isAllwayUnlock = false;
    std::shared_ptr<const engine::AudioClipAsset> auLockDoor;
    std::shared_ptr<const engine::AudioClipAsset> auOpenDoor;

    /// Shows the pieces of the items already put in.
    void OnStart() override;
    void TouchMe() override;
    /// Back in the door's room after its puzzle was solved elsewhere: the door glows and
    /// chimes once, so a leaf still drawn shut reads as unlocked.
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// The puzzle was still unsolved when the door's room was left.
    bool isPuzzlePendingWhenLeft = false;

    engine::Routine IeShowUnlocked();
    /// Opens a closed leaf, or plays the touch sound and walks through.
    void OpenLeafOrWalkThrough(bool walkWithoutLeaf);
};
