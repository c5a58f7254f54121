#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Closet.h"
#include "game/Module/Item.h"
#include "game/Module/RaycastClicker.h"

class CollectionItemData;

/// A cabinet seen close up: a keyed double door, an axe closet that opens once the axe's parts are
/// in, and a flag hidden behind the axe.
class Cabinet15Axe : public Item {
  public:
    RaycastClicker thisRaycastClicker;
    ThePartOfItemManager thisMainKeyManager;
    ThePartOfItemManager thisAxeManager;
    std::shared_ptr<const CollectionItemData> data18Flag;
    engine::Ref<Closet> thisMainCloset;
    engine::Ref<Closet> thisAxeCloset;
    engine::Ref<engine::Object> objMainCabinetDoor1;
    engine::Ref<engine::Object> objMainCabinetDoor2;
    engine::Ref<engine::Object> objAxe;
    engine::Ref<engine::Object> objHindingFlag;
    std::shared_ptr<const engine::AudioClipAsset> auOpeningCabinet;
    std::shared_ptr<const engine::AudioClipAsset> auClosingCabinet;

    /// Nothing: the item's own set-up does not run.
    void OnCreate() override {}
    void OnStart() override;
    /// The parts of the close-up have colliders of their own, so a press on one of them while
    /// zoomed in reaches the cabinet here rather than through its own collider.
    void OnUpdate() override;
    /// No touch sound: doors, then the axe, then the flag, by what the close-up camera hits.
    void TouchMe() override;

  private:
    bool IsPart(const engine::Object* o) const;
    void ShowFlag(bool value);
};
