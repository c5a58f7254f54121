#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"

class CollectionItemData;
class Room;

/// The pin box: the screwdriver opens its pin compartment, the pins put in solve it, and its main
/// compartment opens once the card puzzle behind it is solved too.
class Puzzle42Collection : public Password {
  public:
    /// The card puzzle behind the box.
    engine::Ref<Password> thisMainPuzzle;
    engine::Ref<Room> thisMainPuzzleRoom;
    /// Where leaving the box goes.
    engine::Ref<Room> ThisPreviousRoom;
    engine::Ref<Closet> thisPinCloset;
    engine::Ref<Closet> thisMainCloset;
    std::shared_ptr<const CollectionItemData> dataTuocVit;
    ThePartOfItemManager thisPinManager;
    std::shared_ptr<const engine::AudioClipAsset> auUnlockBox;
    std::shared_ptr<const engine::AudioClipAsset> auShowFrontBox;

    void OnStart() override;
    void OnEnable() override;
    /// On the box's own collider.
    void OnTap(const engine::PointerEvent& e) override;
    /// Leaves for ThisPreviousRoom rather than the room manager's previous room.
    void HideUI() override;
    /// A paid skip opens the box as the pins would: lid off, catch open half a second later.
    void Skip() override;
    /// Loads the card puzzle's room unless it is solved.
    void GoToMainPuzzle();

  private:
    bool IsMainPuzzleSolved() const;
    void OpenMainCloset();
};
