/*
 * Declares the two-step prompt; eTyle is the state that its taps and its drawing share.
 */
#pragma once

#include "engine/core/Ref.h"
#include "game/Popups/Popup.h"

namespace engine {
class Text;
}

/// The rating prompt: enjoying? then feedback mail or a store rating.
class RateUs : public Popup {
  public:
    enum class TYLE {
        EnjoyingThisGame = 0,
        WouldYouMindGivingUsSomeFeedback = 1,
        HowAboutARating = 2,
    };

    // Set back to the first question at each enable, so a half-finished prompt does not resume.
    TYLE eTyle = TYLE::EnjoyingThisGame;
    engine::Ref<engine::Button> buYes;
    engine::Ref<engine::Button> buNo;
    engine::Ref<engine::Text> txtContent;

    void OnStart() override;
    void OnEnable() override;

  private:
    void SetButton(engine::Button* _bu);
    void Draw();
};
