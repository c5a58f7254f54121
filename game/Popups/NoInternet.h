#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Popups/Popup.h"

namespace engine {
class Text;
}

/// The blocking offline popup: its close button stays hidden until a manual check finds the
/// network again.
class NoInternet : public Popup {
  public:
    engine::Ref<engine::Button> buCheck;
    engine::Ref<engine::Text> txtContent;

    void OnStart() override;
    void OnEnable() override;

    /// Plays the click and starts a manual check.
    void Check();
    engine::Routine IeCheck();
};
