#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Item.h"

class Closet;
class Password;
class PuzzleRoom;

/// A cabinet that opens and closes once its items are in and its puzzle is solved.
class Cabinet : public Item {
  public:
    /// The cabinet's puzzle and the room it is solved in.
    class ThePasswordUI {
      public:
        engine::Ref<PuzzleRoom> thisPuzzleRoom;
        engine::Ref<Password> thisPassword;

        /// Both are set and the puzzle is not solved yet.
        bool isContainPassword() const;
        /// Switches to the puzzle room.
        void LoadUI();
    };

    engine::Ref<Closet> thisCloset;
    ThePartOfItemManager thisPart;
    ThePasswordUI thisPasswordUI;
    std::shared_ptr<const engine::AudioClipAsset> auClose;
    std::shared_ptr<const engine::AudioClipAsset> auOpen;

    /// Shows the pieces already put in, then closes the cabinet.
    void OnStart() override;
    void TouchMe() override;
};
