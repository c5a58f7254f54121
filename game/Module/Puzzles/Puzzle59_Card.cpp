/*
 * Maps a card's face-up state onto the Closet on its own object: turning the card opens or closes
 * that closet, and the state is read back from the closet's open-status object, so no flag is kept
 * here.
 */
#include "game/Module/Puzzles/Puzzle59_Card.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Closet.h"

Closet* Puzzle59_Card::FindCloset() {
    if (!thisCloset && GetObject()) thisCloset = GetObject()->GetComponent<Closet>();
    return thisCloset.Get();
}

bool Puzzle59_Card::IS_OPEN() const {
    const Closet* closet = thisCloset.Get();
    // A const method cannot fill the cache, so until FindCloset has run the closet is looked up
    // afresh.
    if (!closet && GetObject()) closet = GetObject()->GetComponent<Closet>();
    if (!closet) return false;
    const engine::Object* open = closet->thisOpenStatus.objObjectStatus.Get();
    return open && open->ActiveSelf();
}

void Puzzle59_Card::IS_OPEN(bool value) {
    if (Closet* closet = FindCloset()) closet->Open(value, false);
}

void Puzzle59_Card::OnStart() {
    FindCloset();
}

KEYHOLE_REFLECT(Puzzle59_Card, engine::Component, FIELD(iValue))

// A card's closet is its face; the pairs puzzle declares the cards.
static const bool kPuzzle59CardProgress = ProgressModel::DeclarePassive<Puzzle59_Card>();
