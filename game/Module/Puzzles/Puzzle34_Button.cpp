/*
 * Steps two counters per press, then has the puzzle check the result and plays the touch sound.
 */
#include "game/Module/Puzzles/Puzzle34_Button.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Puzzles/Puzzle34.h"
#include "game/Module/Puzzles/Puzzle34_Num.h"

void Puzzle34_Button::OnCreate() {
    // An authored puzzle is kept; otherwise one is looked up among the parents.
    if (!thisPuzzle) thisPuzzle = GetObject()->GetComponentInParent<Puzzle34>();
}

void Puzzle34_Button::OnPress(const engine::PointerEvent&) {
    // Moves the counters even once solved; only the check is then a no-op.
    TheDataManager::DebugLog("onmousedown");
    Move();
    if (Puzzle34* puzzle = thisPuzzle.Get()) puzzle->CheckFinish();
    Password::PlayClip(auTouch);
}

void Puzzle34_Button::Move() {
    // Only -1 means down; 0 or 5 would step up.
    const int step = iDirection == -1 ? -1 : 1;
    // The setter wraps: in a range of 0 to 9, 9 + 1 shows 0.
    if (Puzzle34_Num* num = thisNum1.Get()) num->iVALUE(num->iVALUE() + step);
    if (Puzzle34_Num* num = thisNum2.Get()) num->iVALUE(num->iVALUE() + step);
}

KEYHOLE_REFLECT(Puzzle34_Button, engine::Component, FIELD(thisPuzzle), FIELD(thisNum1),
                FIELD(thisNum2), FIELD(iDirection), FIELD(auTouch))
