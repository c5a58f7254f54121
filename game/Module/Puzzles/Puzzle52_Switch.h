#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "game/Module/Password.h"

class Puzzle52Switch_Button;

/// Switches to be turned on in an authored order; a line runs through the ones that are on, in
/// the order they were turned on.
class Puzzle52_Switch : public Password {
  public:
    std::vector<engine::Ref<Puzzle52Switch_Button>> LIST_CORRECT_BUTTON;
    /// The switches turned on, oldest first.
    std::vector<engine::Ref<Puzzle52Switch_Button>> LIST_PLAYER_BUTTON;
    /// Drawn in the switches' parent space (their local positions).
    engine::Ref<engine::LineRenderer> thisLineRender;
    std::shared_ptr<const engine::AudioClipAsset> auTouch;

    void OnUpdate() override;
    /// Solved when the switches on are exactly the answer, in its order.
    void CheckFinish() override;
    /// Every switch on goes off and the line goes; no sound.
    void ResetPuzzle() override;

    /// The order rule: a switch turned on joins the end of the order, one turned off leaves it.
    static void Reorder(std::vector<engine::Ref<Puzzle52Switch_Button>>& order,
                        Puzzle52Switch_Button* button, bool on);
    /// The answer rule: the order is the answer, switch for switch (an empty answer never is).
    static bool IsAnswer(const std::vector<engine::Ref<Puzzle52Switch_Button>>& order,
                         const std::vector<engine::Ref<Puzzle52Switch_Button>>& answer);

  private:
    void Flip(Puzzle52Switch_Button* button);
    void DrawLine();
};
