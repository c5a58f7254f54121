#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle551_Button;

/// Number buttons in groups: each press counts a button on (9 goes back to 1), and the puzzle
/// is solved when every group reaches its sum with no value shown twice.
class Puzzle551 : public Password {
  public:
    class GroupButton {
      public:
        std::vector<engine::Ref<Puzzle551_Button>> LIST_BUTTON;
        int iFinalSum = 0;
        int iSum() const;
    };

    std::vector<GroupButton> LIST_GROUP;
    std::vector<engine::Ref<Puzzle551_Button>> LIST_BUTTON;
    std::shared_ptr<const engine::AudioClipAsset> auTouch;

    void OnUpdate() override;
    void CheckFinish() override;
    /// Every button back to 0; the red marks stay as they are. No sound.
    void ResetPuzzle() override;

    /// What a press on `button` does: count it on and mark it when another shows the same.
    void Press(Puzzle551_Button* button);
    /// The move itself: the button counts on and is marked when another shows the same value.
    void Count(Puzzle551_Button* button) const;
    /// Every group at its sum with no marked button (a puzzle without groups never is).
    bool IsSolved() const;
};
