#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"
#include "game/Module/PlayFilm.h"

class CollectionItemData;

/// The skull cabinet, usable once its switch puzzle is solved: the unfinished skull goes in with
/// the main closet open, the blue water is poured with it closed, and the film that follows
/// finishes the skull, which the player then takes.
class Puzzle52 : public Password {
  public:
    /// The switch puzzle that must be solved first (any puzzle will do).
    engine::Ref<Password> thisSwitch;
    engine::Ref<Closet> thisMainCloset;
    engine::Ref<engine::Object> objFinishSkull;
    engine::Ref<engine::Object> objUnfinishSkull;
    engine::Ref<engine::Object> objMainDoorClose;
    engine::Ref<engine::Object> objMainDoorOpen;
    engine::Ref<engine::Object> objCabinet;
    engine::Ref<engine::Object> objBlueWaterPoint;
    engine::Ref<PlayFilm> thisPlayfilm;
    std::shared_ptr<const CollectionItemData> data521BlueWater;
    std::shared_ptr<const CollectionItemData> data523UnfinishSkull;
    std::shared_ptr<const CollectionItemData> data541FinishSkull;
    std::shared_ptr<const engine::AudioClipAsset> auOpenMainCloset;
    std::shared_ptr<const engine::AudioClipAsset> auCloseMainCloset;

    /// The main closet is open.
    bool isMainCloset() const;
    /// Opens or closes the main closet; its sound plays once the scene has settled.
    void isMainCloset(bool value);
    bool isUnfinishSkullActive() const;
    void isUnfinishSkullActive(bool value);
    bool isFinishSkullActive() const;
    void isFinishSkullActive(bool value);

    void OnEnable() override;
    void OnUpdate() override;
    /// Scene-triggered: the film finished the skull.
    void SetProcessFinish();

  private:
    void UpdateState();
    bool IsSwitchSolved() const;
};
