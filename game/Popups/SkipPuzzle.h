#pragma once

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

class Password;
namespace engine {
class Text;
}

/// The skip popup: pays the skip price and solves the puzzle the gameplay screen handed over.
class SkipPuzzle : public Popup {
  public:
    /// The first one created that still exists.
    static inline engine::Ref<SkipPuzzle> Instance;

    engine::Ref<engine::Button> buSkip;
    engine::Ref<engine::Text> txtPrice;
    /// Copied from the configuration before the first frame; fixed from then on.
    int iPriceToSkip = 0;
    engine::Ref<Password> thisPasswordToSkip;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;

    void Init(Password* password);
    void Skip();
};
