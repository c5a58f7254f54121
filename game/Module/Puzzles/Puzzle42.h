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
    /// Every card draws a new random start; no sound.
    void ResetPuzzle() override;
};
