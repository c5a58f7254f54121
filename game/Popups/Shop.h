#pragma once

#include "game/Popups/Popup.h"

/// The shop popup; its cards (coin packs, remove-ads, the rewarded advert) do the work.
class Shop : public Popup {
  public:
    void OnEnable() override {}
};
