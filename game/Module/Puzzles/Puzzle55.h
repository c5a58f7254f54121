#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle55_Card;
class Puzzle55_Point;

/// Sliding tiles on a board of points with one empty place: a tile next to the empty place
/// swaps with it.
class Puzzle55 : public Password {
  public:
    std::vector<engine::Ref<Puzzle55_Point>> LIST_POINT;
    std::vector<engine::Ref<Puzzle55_Card>> LIST_CARD;
    /// The empty place, itself a tile that moves.
    engine::Ref<Puzzle55_Card> thisBlackCard;
    std::shared_ptr<const engine::AudioClipAsset> auSliding;

    void OnUpdate() override;
    void CheckFinish() override;

    /// Whether any tile (the empty one included) is still sliding.
    bool IsAnyMoving() const;
    /// Slides `card` into the empty place when it is next to it; false when it may not move.
    bool Slide(Puzzle55_Card* card);
    /// The move rule: a tile standing on `from` may slide when the empty place stands on one of
    /// its neighbours.
    static bool CanSlide(const Puzzle55_Point* from, const Puzzle55_Point* gap);
};
