#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle45_Circle;
class Puzzle45_Gem;

/// Gems to be touched in an authored order on turning rings: a wrong gem clears the progress
/// and turns every ring that is not static one step.
class Puzzle45 : public Password {
  public:
    std::vector<engine::Ref<Puzzle45_Gem>> LIST_CORRECT_GEMS;
    std::vector<engine::Ref<Puzzle45_Circle>> LIST_CIRCLERS;
    std::vector<engine::Ref<Puzzle45_Gem>> LIST_PLAYER_GEMS;
    std::shared_ptr<const engine::AudioClipAsset> auSliding;
    std::shared_ptr<const engine::AudioClipAsset> auTouchBall;

    /// The first ring is turning; gems wait for it.
    bool isRotating() const;

    void OnUpdate() override;
    /// Solved once every gem of the answer is chosen.
    void CheckFinish() override;
    /// Every gem of the answer chosen (an empty answer never is).
    bool IsSolved() const;
    /// The move rule: touching `gem` as touch number index + 1 keeps the progress.
    bool IsRightTouch(std::size_t index, const Puzzle45_Gem* gem) const;
    /// The gem is one of the answer's (a wrong touch clears only their marks).
    bool IsInAnswer(const Puzzle45_Gem* gem) const;
    /// Rings back to zero, the answer's gems unchosen, progress gone; no sound.
    void ResetPuzzle() override;

  private:
    void AddGem(Puzzle45_Gem* gem);
    void UnchooseCorrectGems();
};
