#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/Module/Password.h"

class Puzzle13_Candlestick;
namespace engine {
class Transform;
}

/// A row of objects that sort themselves into slots by their distance from a reference point:
/// one dropped nearer the reference than another takes the nearer slot and the rest move up.
class Puzzle13 : public Password {
  public:
    /// The slots, nearest the reference point first.
    std::vector<engine::Ref<engine::Transform>> LIST_CANDLESTICK_POS;
    std::vector<engine::Ref<Puzzle13_Candlestick>> LIST_CANDLESTICK;
    /// The reference point.
    engine::Ref<engine::Transform> tranRoot;

    /// Sends the objects, nearest the reference first, to the slots in order; checks 0.7 s later.
    void ReSort();
    /// Solved when every object stands on its target.
    void CheckFinish() override;
    /// Every object on its place (a row without objects never is).
    bool IsSolved() const;
    /// The re-sort rule: indices of `positions` nearest `root` first, equal distances in order.
    static std::vector<std::size_t> NearestFirst(const std::vector<engine::Vec2>& positions,
                                                 engine::Vec2 root);
};
