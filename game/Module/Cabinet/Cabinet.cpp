/*
 * Runs a tap on a cabinet through up to three stages: put in the missing items, go to the puzzle
 * room, then open or close. TouchMe handles one stage per tap and returns, so each stage is
 * reached only when the ones before it are done. The progress declaration at the end describes the
 * same order as conditions and has to change along with TouchMe.
 */
#include "game/Module/Cabinet/Cabinet.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/PuzzleRoom.h"

bool Cabinet::ThePasswordUI::isContainPassword() const {
    // A missing room or password counts as no puzzle, so such a cabinet opens once its parts are
    // in.
    return thisPuzzleRoom && thisPassword && !thisPassword->UNLOCKED();
}

void Cabinet::ThePasswordUI::LoadUI() {
    Item::LoadRoom(thisPuzzleRoom.Get());
}

void Cabinet::OnStart() {
    thisPart.UpdateState();
    if (Closet* closet = thisCloset.Get()) closet->Open(false);
}

void Cabinet::TouchMe() {
    if (!thisPart.isComplete()) {
        PutSelectedItemIn(thisPart);
        // Also when that item completed it: the next tap opens.
        ShowLocked();
        return;
    }
    if (thisPasswordUI.isContainPassword()) {
        thisPasswordUI.LoadUI();
        return;
    }
    Closet* closet = thisCloset.Get();
    if (!closet) return;
    closet->CloseOpen();
    // Read after CloseOpen has switched the closet, so the clip matches the new state.
    PlayClip(closet->isOpening() ? auOpen : auClose);
}

// Door and Cabinet each nest a ThePasswordUI; the registry needs one name per class.
using CabinetPasswordUI = Cabinet::ThePasswordUI;
KEYHOLE_REFLECT(CabinetPasswordUI, void, FIELD(thisPuzzleRoom), FIELD(thisPassword))
KEYHOLE_REFLECT(Cabinet, Item, FIELD(thisCloset), FIELD(thisPart), FIELD(thisPasswordUI),
                FIELD(auClose), FIELD(auOpen))

static const bool kCabinetProgress =
    ProgressModel::Declare<Cabinet>([](const Cabinet& c, ProgressModel& m) {
        const engine::Object& at = *c.GetObject();
        ProgressModel::Cond open = m.Complete(c.thisPart);
        m.PutIn(c.thisPart, at, {});
        PuzzleRoom* room = c.thisPasswordUI.thisPuzzleRoom.Get();
        Password* puzzle = c.thisPasswordUI.thisPassword.Get();
        if (room && puzzle) {
            const int solved = m.Solved(*puzzle);
            m.Links(at, open.And(ProgressModel::Not(solved)), room);
            // Added only after the link is declared: the link needs the puzzle unsolved, and
            // requiring it solved as well could never be met.
            open = open.And(ProgressModel::Has(solved));
        }
        // Closed before the first frame, whatever its authored state.
        if (Closet* closet = c.thisCloset.Get()) m.Toggles(*closet, at, open, false);
    });
