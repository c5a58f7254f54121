/*
 * Each press raises the object under the pointer above the cards and then tests whether every card
 * lies close enough to the point with the same index. Moving the cards is not done here; only
 * their positions are read.
 */
#include "game/Module/Puzzles/Puzzle46.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Check/ProgressModel.h"

namespace {

void SetOrder(engine::Object* o, int order) {
    if (auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr) r->sortingOrder = order;
}

}  // namespace

void Puzzle46::OnUpdate() {
    if (IsInputLocked() || !IsPress()) return;
    if (engine::Object* hit = GetObjUnderPointer()) {
        // The card taken up draws over the others.
        for (const auto& card : Cards)
            if (card) SetOrder(card->GetObject(), 1);
        // This must follow the loop, which would otherwise put the raised card back to 1.
        SetOrder(hit, 5);
    }
    CheckFinish();
}

bool Puzzle46::IsSolved() const {
    // Equal lengths make the shared index valid for both lists, and an empty puzzle does not count
    // as solved.
    if (Cards.empty() || Cards.size() != CorrectPoints.size()) return false;
    for (std::size_t i = 0; i < Cards.size(); ++i) {
        const engine::Transform* card = Cards[i].Get();
        const engine::Transform* point = CorrectPoints[i].Get();
        // A card 0.15 from its point passes and one 0.25 away fails; a missing card or point fails
        // too.
        if (!card || !point || Distance(card->Position(), point->Position()) > 0.2f) return false;
    }
    return true;
}

void Puzzle46::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle46, Password, FIELD(Cards), FIELD(CorrectPoints))

static const bool kPuzzle46Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle46>();
