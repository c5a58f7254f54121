#pragma once

#include <memory>

#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Password.h"

/// The bird: tapped with the right items it takes them one by one; solved once it has them all.
class Puzzle26 : public Password {
  public:
    ThePartOfItemManager thisPartManager;
    std::shared_ptr<const engine::AudioClipAsset> auBirdSound;

    void OnEnable() override;
    /// On the puzzle's own collider: offers the selected item, checks, and the bird sings.
    void OnTap(const engine::PointerEvent& e) override;
    void CheckFinish() override;
};
