#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Closet.h"
#include "game/Module/Item.h"
#include "game/Module/PlayFilm.h"

class CollectionItemData;

/// The blue-water source: its parts go in first, then a touch runs its film, whose event finishes
/// it; from then on it gives the blue water whenever the player does not hold it.
class item51 : public Item {
  public:
    /// Stored-settings key of the finished state.
    static constexpr const char* strID = "item51puzzle";

    ThePartOfItemManager thisPartManager;
    engine::Ref<Closet> thisFinishCloset;
    engine::Ref<PlayFilm> thisPlayFilm;
    std::shared_ptr<const CollectionItemData> thisBlueWaterData;
    engine::Ref<engine::Object> objEmptyBottle;

    /// The stored settings hold more than 0 under strID.
    bool isFinished() const;
    /// Stores the flag and saves the stored settings.
    void isFinished(bool value);

    /// No touch sound: parts, then the film, then the water.
    void TouchMe() override;
    /// Scene-triggered: the film ran; the source is finished.
    void Finish();
    void OnEnable() override;
    void OnDisable() override;
};
