/*
 * Ties a card's rotation to its puzzle: OnUpdate drives the turn, and the handler subscribed in
 * OnCreate passes its end on to Puzzle42::CheckFinish.
 */
#include "game/Module/Puzzles/Puzzle42_Card.h"

#include "engine/reflect/Reflect.h"
#include "game/Module/Puzzles/Puzzle42.h"

bool Puzzle42_Card::isCorrect() const {
    return !isNeedToCheck || RotateObj::GetAngleZ360(thisTran.Get()) == 0;
}

void Puzzle42_Card::OnCreate() {
    // Filled before OnStart hands it to SetRandomZAngle; a transform already set is kept.
    if (!thisTran) thisTran = GetTransform();
    thisRotateObj.OnFinished.Subscribe(this, &Puzzle42_Card::OnTurnFinished);
}

void Puzzle42_Card::OnStart() {
    thisRotateObj.SetRandomZAngle(thisTran.Get());
}

void Puzzle42_Card::OnUpdate() {
    thisRotateObj.Update();
}

void Puzzle42_Card::OnTurnFinished(RotateObj*) {
    if (Puzzle42* puzzle = thisPuzzle.Get()) puzzle->CheckFinish();
}

KEYHOLE_REFLECT(Puzzle42_Card, engine::Component, FIELD(thisPuzzle), FIELD(isNeedToCheck),
                FIELD(thisRotateObj))
