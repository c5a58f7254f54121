#include "game/Module/Puzzles/Puzzle13.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle13_Candlestick.h"

namespace {

// Long enough for the objects to reach their slots at their authored speed.
constexpr float kCheckDelay = 0.7f;

float SquaredDistance(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

void Puzzle13::ReSort() {
    const engine::Transform* root = tranRoot.Get();
    if (!root) return;
    const engine::Vec2 from = root->Position().XY();
    std::vector<Puzzle13_Candlestick*> row;
    for (const auto& ref : LIST_CANDLESTICK)
        if (ref.Get()) row.push_back(ref.Get());
    // Equal distances keep the list's order.
    std::stable_sort(row.begin(), row.end(), [from](const auto* a, const auto* b) {
        return SquaredDistance(a->vPOS().XY(), from) < SquaredDistance(b->vPOS().XY(), from);
    });
    for (std::size_t i = 0; i < row.size() && i < LIST_CANDLESTICK_POS.size(); ++i)
        if (const engine::Transform* slot = LIST_CANDLESTICK_POS[i].Get())
            row[i]->thisMovingObj.MoveTo(slot->Position().XY());
    Schedule("CheckFinish", kCheckDelay, [this] { CheckFinish(); });
}

void Puzzle13::CheckFinish() {
    if (LIST_CANDLESTICK.empty()) return;
    for (const auto& ref : LIST_CANDLESTICK)
        if (!ref.Get() || !ref.Get()->isCorrectPos()) return;
    UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle13, Password, FIELD(LIST_CANDLESTICK_POS), FIELD(LIST_CANDLESTICK),
                FIELD(tranRoot))

static const bool kPuzzle13Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle13>();
