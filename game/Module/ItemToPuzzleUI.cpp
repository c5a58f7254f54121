/*
 * Gates a puzzle room in two stages: taps feed the selected item to thisPart until it is complete,
 * then taps load the room unless the puzzle is solved. The progress declaration at the end repeats
 * these conditions for the model, so both must change together.
 */
#include "game/Module/ItemToPuzzleUI.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/Room.h"

void ItemToPuzzleUI::OnStart() {
    Init();
    thisPart.UpdateState();
}

void ItemToPuzzleUI::TouchMe() {
    if (!thisPart.isComplete()) {
        // The tap that completes the part also returns here; the room opens on the next one.
        PutSelectedItemIn(thisPart);
        return;
    }
    if (!GoToRoomPuzzle) return;
    Password* password = thisPassword.Get();
    // Without a password solved is false, so the room stays reachable.
    const bool solved = password && password->UNLOCKED();
    if (solved && !isAlwayGoToPasswordUI) return;
    LoadRoom(GoToRoomPuzzle.Get());
}

KEYHOLE_REFLECT(ItemToPuzzleUI, Item, FIELD(thisPart), FIELD(GoToRoomPuzzle), FIELD(thisPassword),
                FIELD(isAlwayGoToPasswordUI))

static const bool kItemToPuzzleUIProgress =
    ProgressModel::Declare<ItemToPuzzleUI>([](const ItemToPuzzleUI& i, ProgressModel& m) {
        const engine::Object& at = *i.GetObject();
        m.PutIn(i.thisPart, at, {});
        ProgressModel::Cond in = m.Complete(i.thisPart);
        if (i.thisPassword && !i.isAlwayGoToPasswordUI)
            in = in.And(ProgressModel::Not(m.Solved(*i.thisPassword)));
        m.Links(at, in, i.GoToRoomPuzzle.Get());
    });
