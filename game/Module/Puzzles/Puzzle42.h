#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle42_Card;
class Room;

/// Cards turned a quarter at a time from random starts; solved when every card that matters
/// stands upright, which leads straight to the room that holds the puzzle.
class Puzzle42 : public Password {
  public:
    engine::Ref<Room> thisPuzzle42CollectionRoom;
    std::vector<engine::Ref<Puzzle42_Card>> ListAllCards;
    std::shared_ptr<const engine::AudioClipAsset> auTouch;

    void OnUpdate() override;
    void CheckFinish() override;
    /// Every card upright where it counts (a puzzle without cards never is).
    bool IsSolved() const;
    /// Every card draws a new random start (again while the deal shows the answer); no sound.
    void ResetPuzzle() override;
    /// While the cards as dealt show the answer, every card is dealt again, so the puzzle never
    /// solves itself at its first tap. A deal that can never be anything else stays (at most
    /// so many tries).
    void DealAgainWhileSolved();

  private:
    /// The cards deal themselves before their first frame; the deal is looked at once, on the
    /// puzzle's first frame after that.
    bool isDealLookedAt = false;
    void DealAll();
};
