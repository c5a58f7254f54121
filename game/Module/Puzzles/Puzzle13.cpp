/*
 * Sorts a row of objects into slots by their distance from a reference transform and unlocks the
 * puzzle when each object is on its own target. ReSort ranks the current positions through
 * NearestFirst, sends the objects off and schedules CheckFinish, because they are still gliding
 * when it returns.
 */
#include "game/Module/Puzzles/Puzzle13.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle13_Candlestick.h"

namespace {

// Long enough for the objects to reach their slots at their authored speed.
constexpr float kCheckDelay = 0.7f;

// Squaring keeps distances in the same order, so ranking needs no square root.
float SquaredDistance(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

void Puzzle13::ReSort() {
    const engine::Transform* root = tranRoot.Get();
    if (!root) return;
    // Both lists are filled in step, so an index from NearestFirst fits either one. A missing
    // object is left out and those ranked after it close the gap.
    std::vector<Puzzle13_Candlestick*> row;
    std::vector<engine::Vec2> positions;
    for (const auto& ref : LIST_CANDLESTICK)
        if (ref.Get()) {
            row.push_back(ref.Get());
            positions.push_back(ref.Get()->vPOS().XY());
        }
    const std::vector<std::size_t> order = NearestFirst(positions, root->Position().XY());
    for (std::size_t i = 0; i < order.size() && i < LIST_CANDLESTICK_POS.size(); ++i)
        if (const engine::Transform* slot = LIST_CANDLESTICK_POS[i].Get())
            row[order[i]]->thisMovingObj.MoveTo(slot->Position().XY());
    Schedule("CheckFinish", kCheckDelay, [this] { CheckFinish(); });
}

std::vector<std::size_t> Puzzle13::NearestFirst(const std::vector<engine::Vec2>& positions,
                                                engine::Vec2 root) {
    // Indices are sorted instead of positions, so the caller can find the object behind each rank.
    // With the root at (0, 0) and positions (3, 0), (1, 0), (2, 0), the squares 9, 1, 4 give {1,
    // 2, 0}.
    std::vector<std::size_t> order(positions.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Equal distances keep the list's order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return SquaredDistance(positions[a], root) < SquaredDistance(positions[b], root);
    });
    return order;
}

bool Puzzle13::IsSolved() const {
    if (LIST_CANDLESTICK.empty()) return false;
    for (const auto& ref : LIST_CANDLESTICK)
        if (!ref.Get() || !ref.Get()->isCorrectPos()) return false;
    return true;
}

void Puzzle13::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle13, Password, FIELD(LIST_CANDLESTICK_POS), FIELD(LIST_CANDLESTICK),
                FIELD(tranRoot))

static const bool kPuzzle13Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle13>();
