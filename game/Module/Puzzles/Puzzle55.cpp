/*
 * A press hands the tile under the pointer to Slide, which starts two moves at once: the tile goes
 * to the empty place and the empty place goes to the tile. Whether that is allowed depends on the
 * neighbour list of the tile's current point, and no new slide begins while any tile moves.
 * CheckFinish unlocks once every listed card reports its correct position.
 */
#include "game/Module/Puzzles/Puzzle55.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle55_Card.h"
#include "game/Module/Puzzles/Puzzle55_Point.h"

bool Puzzle55::IsAnyMoving() const {
    if (const Puzzle55_Card* black = thisBlackCard.Get(); black && black->isMoving()) return true;
    return std::any_of(LIST_CARD.begin(), LIST_CARD.end(),
                       [](const auto& ref) { return ref.Get() && ref.Get()->isMoving(); });
}

bool Puzzle55::Slide(Puzzle55_Card* card) {
    Puzzle55_Card* black = thisBlackCard.Get();
    // OnUpdate may pass null when the object hit is not a tile, so that case is refused here.
    if (!card || !black || card == black || IsAnyMoving()) return false;
    if (!CanSlide(card->thisCurrentPoint.Get(), black->thisCurrentPoint.Get())) return false;
    // Taken before either move starts, so the empty place gets the tile's old position even if
    // MoveTo changes it at once.
    const engine::Vec2 cardPos = card->vPOS();
    card->thisMoving.MoveTo(black->vPOS());
    black->thisMoving.MoveTo(cardPos);
    PlayClip(auSliding);
    return true;
}

bool Puzzle55::CanSlide(const Puzzle55_Point* from, const Puzzle55_Point* gap) {
    if (!from || !gap) return false;
    // Only the list of the tile's own point is searched, so a link must be authored on both points
    // for tiles to slide either way.
    const auto& next = from->LIST_NEIGHBOR;
    return std::any_of(next.begin(), next.end(),
                       [gap](const auto& ref) { return ref.Get() == gap; });
}

void Puzzle55::OnUpdate() {
    if (IsInputLocked() || !IsPress()) return;
    if (engine::Object* hit = GetObjUnderPointer()) Slide(hit->GetComponent<Puzzle55_Card>());
}

void Puzzle55::CheckFinish() {
    // Without this, an empty list would pass the loop and unlock the puzzle.
    if (LIST_CARD.empty()) return;
    for (const auto& ref : LIST_CARD)
        if (!ref.Get() || !ref.Get()->isCorrectPos()) return;
    UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle55, Password, FIELD(LIST_POINT), FIELD(LIST_CARD), FIELD(thisBlackCard),
                FIELD(auSliding))

static const bool kPuzzle55Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle55>();
