/*
 * Runs a door through up to three gates in order: its parts, its puzzle, then its leaf. Each press
 * handles the first gate still shut and stops there, so passing a door can take several presses.
 * The progress model at the end declares the same gates as conditions, so a change to the touch
 * order must be made there too.
 */
#include "game/Module/Door.h"

#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Closet.h"
#include "game/Module/Password.h"
#include "game/Module/Rooms/PuzzleRoom.h"

namespace {

bool UnlockAllDoors() {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->isUnlockAllDoor;
}

}  // namespace

bool Door::ThePasswordUI::isRequestPassword() const {
    PuzzleRoom* room = thisPuzzleRoom.Get();
    if (!room) return false;
    // Left unauthored, the puzzle is the one the room hosts.
    Password* password = thisPassword ? thisPassword.Get() : room->thisPassword();
    // A room with no puzzle at all still counts as asking for one, so such a door never gets past
    // this gate by normal play.
    return !(password && password->UNLOCKED());
}

void Door::ThePasswordUI::LoadPasswordUI() {
    Item::LoadRoom(thisPuzzleRoom.Get());
}

void Door::OnStart() {
    thisPart.UpdateState();
}

void Door::OnDisable() {
    // Remembers whether the puzzle was still open when the door was disabled, for comparison when
    // it is enabled again.
    isPuzzlePendingWhenLeft = thisPasswordUI.isRequestPassword();
}

void Door::OnEnable() {
    // Goes on only if the puzzle was pending before and is solved now; clearing the flag keeps the
    // feedback to one showing per solution.
    if (!isPuzzlePendingWhenLeft || thisPasswordUI.isRequestPassword()) return;
    isPuzzlePendingWhenLeft = false;
    StartRoutine(IeShowUnlocked());
}

engine::Routine Door::IeShowUnlocked() {
    // After the room's cover has lifted.
    co_await engine::WaitForRealSeconds(0.35);
    ActionFeedback::Solved(GetObject(), false);
}

void Door::OpenLeafOrWalkThrough(bool walkWithoutLeaf) {
    Closet* leaf = thisCloset.Get();
    if (!leaf && !walkWithoutLeaf) return;
    // A closed leaf uses up the press; walking through takes another one.
    if (leaf && !leaf->isOpening()) {
        PlayClip(auOpenDoor);
        leaf->Open(true);
        return;
    }
    PlayClip(auTouching);
    LoadRoom(goToRoom.Get());
}

void Door::TouchMe() {
    if (isAllwayUnlock) {
        OpenLeafOrWalkThrough(true);
        return;
    }
    // The debug switch skips parts and puzzle, but the leaf must still be opened.
    const bool debugUnlock = UnlockAllDoors();
    if (!debugUnlock && !thisPart.isComplete()) {
        // A refused item (or none) shakes the door with its locked sound.
        const bool taken = PutSelectedItemIn(thisPart, auLockDoor);
        // The press that puts in the last part ends here without the locked reaction; the next
        // press moves on to the puzzle or the leaf.
        if (thisPart.isComplete()) return;
        ShowLocked();
        if (taken) PlayClip(auLockDoor);
        return;
    }
    if (!debugUnlock && thisPasswordUI.isRequestPassword()) {
        thisPasswordUI.LoadPasswordUI();
        return;
    }
    // Without a leaf a door that needs something never leads anywhere.
    OpenLeafOrWalkThrough(false);
}

// Door and Cabinet each nest a ThePasswordUI; the registry needs one name per class.
using DoorPasswordUI = Door::ThePasswordUI;
KEYHOLE_REFLECT(DoorPasswordUI, void, FIELD(thisPuzzleRoom), FIELD(thisPassword))
KEYHOLE_REFLECT(Door, Item, FIELD(thisCloset), FIELD(goToRoom), FIELD(thisPart),
                FIELD(thisPasswordUI), FIELD(isAllwayUnlock), FIELD(auLockDoor), FIELD(auOpenDoor))

static const bool kDoorProgress = ProgressModel::Declare<Door>([](const Door& d, ProgressModel& m) {
    const engine::Object& at = *d.GetObject();
    Closet* leaf = d.thisCloset.Get();
    if (d.isAllwayUnlock) {
        if (leaf) m.Opens(*leaf, at, {});
        // With a leaf, the way through depends on it being open; without one, the link has no
        // condition.
        m.Links(at, leaf ? ProgressModel::Has(m.Open(*leaf)) : ProgressModel::Cond{},
                d.goToRoom.Get());
        return;
    }
    const ProgressModel::Cond complete = m.Complete(d.thisPart);
    m.PutIn(d.thisPart, at, {});
    // Builds up the gates: parts complete first, then the puzzle solved as well if there is one.
    ProgressModel::Cond through = complete;
    if (PuzzleRoom* room = d.thisPasswordUI.thisPuzzleRoom.Get()) {
        Password* puzzle = d.thisPasswordUI.thisPassword ? d.thisPasswordUI.thisPassword.Get()
                                                         : room->thisPassword();
        if (puzzle) {
            const int solved = m.Solved(*puzzle);
            // The puzzle room is linked only while unsolved, as a touch stops loading it once the
            // password is unlocked.
            m.Links(at, complete.And(ProgressModel::Not(solved)), room);
            through = through.And(ProgressModel::Has(solved));
        } else {
            m.Links(at, complete, room);
            // Mirrors the touch path, where a room without a puzzle keeps requesting one.
            through = ProgressModel::Cond::Never();
        }
    }
    // Without a leaf a door that needs something never leads anywhere.
    if (!leaf) return;
    // The leaf opens once all gates are met, and the next room additionally needs that leaf open.
    m.Opens(*leaf, at, through);
    m.Links(at, through.And(ProgressModel::Has(m.Open(*leaf))), d.goToRoom.Get());
});
