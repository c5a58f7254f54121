#pragma once

#include "engine/core/Ref.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"
#include "game/Module/PlayFilm.h"

/// The television: its power button switches it on and runs its film, whose explosion opens the
/// final closet and solves the puzzle.
class Puzzle23_Tv : public Password {
  public:
    engine::Ref<engine::Object> objButtonPower;
    engine::Ref<engine::Object> objPowerOn;
    engine::Ref<engine::Object> objPowerOff;
    engine::Ref<Closet> thisFinalCloset;
    engine::Ref<PlayFilm> thisPlayfilm;
    bool isTvPower = false;

    bool IS_TV_POWER() const { return isTvPower; }
    /// Stores the flag and shows the on or the off look.
    void IS_TV_POWER(bool value);

    /// Replaces the base step: the set is on exactly when solved.
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    /// Scene-triggered: opens the final closet and solves the puzzle.
    void Explosion();
};
