/*
 * Takes the player through a locked box in stages: dataTuocVit opens thisPinCloset, completing
 * thisPinManager unlocks the puzzle, and the main closet opens half a second later. After that a
 * tap opens the main closet or, while thisMainPuzzle is unsolved, leads to that puzzle's room. The
 * progress declaration at the end restates these conditions for ProgressModel, so a change to the
 * rules in OnTap has to be made there too.
 */
#include "game/Module/Puzzles/Puzzle42Collection.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/DeviceTools.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Module/Rooms/Room.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {
constexpr float kHalfSecond = 0.5f;
void LoadRoom(Room* room) {
    if (!room) return;
    if (TheRoomManager* rooms = TheRoomManager::GetInstance()) rooms->Load(room);
}
}  // namespace

bool Puzzle42Collection::IsMainPuzzleSolved() const {
    // A missing thisMainPuzzle counts as unsolved.
    const Password* card = thisMainPuzzle.Get();
    return card && card->UNLOCKED();
}

void Puzzle42Collection::OpenMainCloset() {
    if (Closet* closet = thisMainCloset.Get()) closet->Open(true, false);
}

void Puzzle42Collection::OnStart() {
    Password::OnStart();
    thisPinManager.UpdateState();
}

void Puzzle42Collection::OnEnable() {
    // Matches the closet to the unlocked flag whenever the box is enabled, without the half second
    // wait.
    if (Closet* closet = thisMainCloset.Get()) closet->Open(UNLOCKED(), false);
}

void Puzzle42Collection::OnTap(const engine::PointerEvent&) {
    if (RaycastUIRemover::isTouchedUI()) return;
    if (UNLOCKED()) {
        if (IsMainPuzzleSolved())
            OpenMainCloset();
        else
            Schedule("GoToMainPuzzle", kHalfSecond, [this] { GoToMainPuzzle(); });
        return;
    }
    Closet* pins = thisPinCloset.Get();
    const DeviceTools::Data selected = DeviceTools::Selected();
    // While the item is set and unused, every tap ends inside this block, so no pin can be offered
    // before it has been used.
    if (dataTuocVit && !dataTuocVit->IS_USED()) {
        if (selected && selected == dataTuocVit) {
            DeviceTools::Use(dataTuocVit);
            PlayClip(auUnlockBox);
            if (pins) pins->Open(true, false);
            return;
        }
        // Screwed shut: anything but the screwdriver is refused.
        if (selected)
            ActionFeedback::RefuseItem(GetObject());
        else
            ActionFeedback::Refuse(GetObject());
        return;
    } else if (pins && !pins->isOpening()) {
        // Reached when no tool is set or it is already used. The tap is spent on opening, and the
        // pins wait for a further one.
        pins->Open(true, false);
        PlayClip(auUnlockBox);
        return;
    }
    if (!pins || !pins->isOpening()) return;
    ActionFeedback::Offer(thisPinManager, GetObject(), nullptr, false);
    // Asked after each offer, so the pin that completes the set solves the box in the same tap.
    if (thisPinManager.isComplete()) {
        UNLOCKED(true);
        Schedule("OpenMainCloset", kHalfSecond, [this] { OpenMainCloset(); });
    }
}

void Puzzle42Collection::Skip() {
    // Read before Password::Skip, since afterwards an earlier solve could not be told from this
    // one; a box already solved gets no sound and no second opening.
    const bool wasSolved = UNLOCKED();
    Password::Skip();
    if (wasSolved) return;
    // Without this the gold is gone and the lid still reads shut.
    if (Closet* pins = thisPinCloset.Get(); pins && !pins->isOpening()) pins->Open(true, false);
    PlayClip(auUnlockBox);
    Schedule("OpenMainCloset", kHalfSecond, [this] { OpenMainCloset(); });
}

void Puzzle42Collection::GoToMainPuzzle() {
    // Asked again although OnTap did, because half a second passes between the tap and this call.
    if (IsMainPuzzleSolved()) return;
    LoadRoom(thisMainPuzzleRoom.Get());
    PlayClip(auShowFrontBox);
}

void Puzzle42Collection::HideUI() {
    LoadRoom(ThisPreviousRoom.Get());
}

KEYHOLE_REFLECT(Puzzle42Collection, Password, FIELD(thisMainPuzzle), FIELD(thisMainPuzzleRoom),
                FIELD(ThisPreviousRoom), FIELD(thisPinCloset), FIELD(thisMainCloset),
                FIELD(dataTuocVit), FIELD(thisPinManager), FIELD(auUnlockBox),
                FIELD(auShowFrontBox))

// The screwdriver opens the pin compartment (a tap opens it once the screwdriver was used
// elsewhere); with every pin in, the box is solved, and it leads on to the card puzzle.
static const bool kPuzzle42CollectionProgress =
    ProgressModel::Declare<Puzzle42Collection>([](const Puzzle42Collection& p, ProgressModel& m) {
        const engine::Object& at = *p.GetObject();
        const int solved = m.Solved(p);
        const ProgressModel::Cond unsolved = ProgressModel::Not(solved);
        ProgressModel::Cond pinsOpen;
        if (Closet* pins = p.thisPinCloset.Get()) {
            const int open = m.Open(*pins);
            pinsOpen = ProgressModel::Has(open);
            if (p.dataTuocVit) {
                const int used = m.Used(*p.dataTuocVit);
                // Using the tool yields the open state directly, as in OnTap, where one tap both
                // uses it and opens the closet.
                m.Uses(*p.dataTuocVit, at, unsolved.And(ProgressModel::Not(used)), {open});
                // Covers a tool already used while the closet is shut, which is the plain opening
                // tap in OnTap.
                m.Opens(*pins, at, unsolved.And(ProgressModel::Has(used)));
            } else {
                // With no tool set, a tap alone opens the closet.
                m.Opens(*pins, at, unsolved);
            }
        }
        m.PutIn(p.thisPinManager, at, unsolved.And(pinsOpen));
        m.Solves(p, at, pinsOpen.And(m.Complete(p.thisPinManager)));
        if (p.thisMainCloset) m.Follows(*p.thisMainCloset, ProgressModel::Has(solved));
        // The link holds only until the card puzzle is solved, matching the early return in
        // GoToMainPuzzle.
        if (p.thisMainPuzzle)
            m.Links(at,
                    ProgressModel::Has(solved).And(ProgressModel::Not(m.Solved(*p.thisMainPuzzle))),
                    p.thisMainPuzzleRoom.Get());
    });
