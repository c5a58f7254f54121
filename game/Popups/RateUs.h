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

    /// Seconds a solved puzzle's moment (its pieces settle, the chime, the return to its room)
    /// is given before the puzzle asks for a rating.
    static constexpr float kAfterSolvedSeconds = 1.5f;

    void OnStart() override;
    void OnEnable() override;
    /// Opening a hidden prompt starts from its first question; showing it again while it is
    /// up keeps the question the player has reached.
    void Active(bool _active) override;

  private:
    void SetButton(engine::Button* _bu);
    void Draw();
};
