/*
 * Feeds the selected item to a part manager on each tap and solves the puzzle once the parts are
 * complete.
 */
#include "game/Module/Puzzles/Puzzle26.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/DeviceTools.h"
#include "game/Module/RaycastUIRemover.h"

void Puzzle26::OnEnable() {
    thisPartManager.UpdateState();
}

void Puzzle26::OnTap(const engine::PointerEvent&) {
    // A solved bird ignores taps altogether, so it neither takes items nor sings.
    if (RaycastUIRemover::isTouchedUI() || UNLOCKED()) return;
    // The bird answers every tap with its song; a wrong item is refused besides.
    ActionFeedback::Offer(thisPartManager, GetObject(), nullptr, false);
    // Checked after the offer, so the tap that hands over the last part also solves the puzzle.
    CheckFinish();
    PlayClip(auBirdSound);
}

void Puzzle26::CheckFinish() {
    if (thisPartManager.isComplete()) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle26, Password, FIELD(thisPartManager), FIELD(auBirdSound))

static const bool kPuzzle26Progress =
    ProgressModel::Declare<Puzzle26>([](const Puzzle26& p, ProgressModel& m) {
        const int solved = m.Solved(p);
        // Items can go in only while unsolved, matching the early return in OnTap.
        m.PutIn(p.thisPartManager, *p.GetObject(), ProgressModel::Not(solved));
        m.Solves(p, *p.GetObject(), m.Complete(p.thisPartManager));
    });
