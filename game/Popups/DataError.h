#pragma once

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

/// Shown when the saved player record cannot be read: quit, or reset and go to the main menu.
class DataError : public Popup {
  public:
    engine::Ref<engine::Button> buQuit;
    engine::Ref<engine::Button> buReset;

    void OnStart() override;

  private:
    void SetButton(engine::Button* _bu);
};
