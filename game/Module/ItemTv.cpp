/*
 * Leads to the linked room only once the linked puzzle is solved, and declares the same condition
 * to ProgressModel.
 */
#include "game/Module/ItemTv.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Password.h"

void ItemTv::TouchMe() {
    // An unset puzzle counts as unsolved, so the tap is refused.
    if (Password* puzzle = thisElectricPuzzle.Get(); puzzle && puzzle->UNLOCKED()) {
        ItemToUI::TouchMe();
        return;
    }
    // Dead until its puzzle is solved; the set says so.
    ActionFeedback::Refuse(GetObject());
}

KEYHOLE_REFLECT(ItemTv, ItemToUI, FIELD(thisElectricPuzzle), FIELD(objBrocken))

static const bool kItemTvProgress =
    ProgressModel::Declare<ItemTv>([](const ItemTv& i, ProgressModel& m) {
        // Never() for an unset puzzle mirrors TouchMe, which refuses each tap in that case.
        m.Links(*i.GetObject(),
                i.thisElectricPuzzle ? ProgressModel::Has(m.Solved(*i.thisElectricPuzzle))
                                     : ProgressModel::Cond::Never(),
                i.thisRoomUI.Get());
    });
