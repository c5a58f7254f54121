#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Manager/ThePartOfItemManager.h"
#include "game/Module/Password.h"
#include "game/Module/PlayFilm.h"

class CollectionItemData;

/// The cooker: its parts (the pot first) go in through the kitchen, the power button lights the
/// fire, and with every part in the cooking film runs; its events finish the cooking and solve the
/// puzzle. Once cooked, the empty bowl held to the kitchen comes back as the bowl of blood.
class Puzzle24 : public Password {
  public:
    /// Stored-settings key of the cooking state.
    static constexpr const char* strID = "puzzle24cook";

    std::shared_ptr<const CollectionItemData> thisPotData;
    std::shared_ptr<const CollectionItemData> thisEmptyBowData;
    std::shared_ptr<const CollectionItemData> thisBloodBowData;
    ThePartOfItemManager thisPartManager;
    engine::Ref<engine::Object> objTurnOn;
    engine::Ref<engine::Object> objTurnOff;
    engine::Ref<engine::Object> objFire;
    engine::Ref<engine::Object> objPowerButton;
    engine::Ref<engine::Object> objKitchen;
    engine::Ref<PlayFilm> thisCookingFilm;
    std::shared_ptr<const engine::AudioClipAsset> auFireOn;
    std::shared_ptr<const engine::AudioClipAsset> auFireOff;

    /// The stored settings hold 1 under strID.
    bool isCookingFinished() const;
    /// Stores the flag and saves the stored settings.
    void isCookingFinished(bool value);
    /// The fire is showing.
    bool isTurnOn() const;
    /// Switches the fire; starts or rewinds the cooking film when every part is in.
    void isTurnOn(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    /// Scene-triggered: the cooking film reached its end.
    void CookingFinish();
    /// Scene-triggered: solves the puzzle.
    void CheckFinish() override;

  private:
    bool CanCook() const;
};
