/*
 * Presses are ignored until the switch puzzle is solved; after that they work the closet door,
 * place the unfinished skull or pour the water, depending on the object pressed and the item
 * selected. Pouring only starts the film: SetProcessFinish is what unlocks the puzzle, and
 * UpdateState then derives the visible skull and the film's resting frame from the saved state.
 * The progress declaration at the end states the same rules as conditions and has to be kept in
 * step with OnUpdate.
 */
#include "game/Module/Puzzles/Puzzle52.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Closet.h"
#include "game/Module/DeviceTools.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {
// A missing object reads as hidden.
bool Shown(const engine::Ref<engine::Object>& ref) {
    const engine::Object* o = ref.Get();
    return o && o->ActiveSelf();
}
void Show(const engine::Ref<engine::Object>& ref, bool value) {
    if (engine::Object* o = ref.Get()) o->SetActive(value);
}
}  // namespace

bool Puzzle52::isMainCloset() const {
    const Closet* closet = thisMainCloset.Get();
    return closet && closet->isOpening();
}

void Puzzle52::isMainCloset(bool value) {
    if (Closet* closet = thisMainCloset.Get()) closet->Open(value, false);
    // The closet is moved in either case; only the sound depends on being in the game.
    if (DeviceTools::IsInGame()) PlayClip(value ? auOpenMainCloset : auCloseMainCloset);
}

bool Puzzle52::isUnfinishSkullActive() const {
    return Shown(objUnfinishSkull);
}

void Puzzle52::isUnfinishSkullActive(bool value) {
    Show(objUnfinishSkull, value);
}

bool Puzzle52::isFinishSkullActive() const {
    return Shown(objFinishSkull);
}

void Puzzle52::isFinishSkullActive(bool value) {
    Show(objFinishSkull, value);
}

bool Puzzle52::IsSwitchSolved() const {
    // With no switch assigned this stays false, so OnUpdate ignores every press.
    const Password* sw = thisSwitch.Get();
    return sw && sw->UNLOCKED();
}

// Rebuilds the look from the lock and the items' used and collected flags alone, so it can be run
// again at any time, on enabling as well as after a change.
void Puzzle52::UpdateState() {
    PlayFilm* film = thisPlayfilm.Get();
    if (UNLOCKED()) {
        isUnfinishSkullActive(false);
        // The finished skull stays visible until its item is collected; with no item assigned it
        // stays visible.
        isFinishSkullActive(!(data541FinishSkull && data541FinishSkull->IS_COLLECTED()));
        if (film) film->StopAtEnding();
    } else {
        // A used skull item means the skull already stands in the cabinet, so it reappears when
        // the scene is entered again.
        isUnfinishSkullActive(data523UnfinishSkull && data523UnfinishSkull->IS_USED());
        isFinishSkullActive(false);
        if (film) film->StopAtStarting();
    }
}

void Puzzle52::OnEnable() {
    // Runs before the film check below, because it puts a film of an unsolved puzzle back to its
    // start and would stop one that had just been played.
    UpdateState();
    // Left mid-film: the pour is done, so the film starts over.
    if (DeviceTools::IsInGame() && !UNLOCKED() && data521BlueWater && data521BlueWater->IS_USED())
        if (PlayFilm* film = thisPlayfilm.Get()) film->Play(0);
}

void Puzzle52::OnUpdate() {
    if (!IsSwitchSolved()) return;
    engine::Object* pressed = GetPressedObject();
    if (!pressed) return;
    if (UNLOCKED()) {
        // Once solved, it no longer matters which object was pressed: the first press opens a
        // closed closet, and a later one collects the skull.
        if (!isMainCloset())
            isMainCloset(true);
        else if (data541FinishSkull && !data541FinishSkull->IS_COLLECTED())
            DeviceTools::Collect(data541FinishSkull);
        // Hides the finished skull as soon as it has been collected.
        UpdateState();
        return;
    }
    const DeviceTools::Data selected = DeviceTools::Selected();
    if (pressed == objMainDoorClose.Get() || pressed == objMainDoorOpen.Get()) {
        isMainCloset(!isMainCloset());
    } else if (pressed == objCabinet.Get()) {
        // The selection is tested for null first, since an empty selection would otherwise equal
        // an unassigned item.
        if (isMainCloset() && selected && selected == data523UnfinishSkull) {
            isUnfinishSkullActive(true);
            DeviceTools::Use(data523UnfinishSkull);
        }
    } else if (pressed == objBlueWaterPoint.Get()) {
        // The water mends the skull on the shelf: poured before the cracked skull is in, it
        // would leave that skull in the bar for good with nothing left to use it on.
        const bool skullIn = !data523UnfinishSkull || data523UnfinishSkull->IS_USED();
        // The door has to be closed again after the skull went in. With no skull item assigned,
        // skullIn is true and the water needs only the closed door.
        if (!isMainCloset() && skullIn && selected && selected == data521BlueWater) {
            DeviceTools::Use(data521BlueWater);
            TheDataManager::DebugLog("Play film....");
            // The puzzle stays locked while the film runs; using up the water is what lets
            // OnEnable restart the film if the player leaves before its end.
            if (PlayFilm* film = thisPlayfilm.Get()) film->Play(0);
        }
    }
}

void Puzzle52::SetProcessFinish() {
    if (PlayFilm* film = thisPlayfilm.Get()) film->StopAtStarting();
    // Has to come before UpdateState, which picks the finished look and the film's ending by this
    // flag.
    UNLOCKED(true);
    UpdateState();
}

KEYHOLE_REFLECT(Puzzle52, Password, FIELD(thisSwitch), FIELD(thisMainCloset), FIELD(objFinishSkull),
                FIELD(objUnfinishSkull), FIELD(objMainDoorClose), FIELD(objMainDoorOpen),
                FIELD(objCabinet), FIELD(objBlueWaterPoint), FIELD(thisPlayfilm),
                FIELD(data521BlueWater), FIELD(data523UnfinishSkull), FIELD(data541FinishSkull),
                FIELD(auOpenMainCloset), FIELD(auCloseMainCloset), OPERATION(SetProcessFinish))

// Usable once the switch puzzle is solved: the skull goes in with the main closet open, the
// blue water is poured with it closed (its film solves the cabinet), then the finished skull
// can be taken.
static const bool kPuzzle52Progress =
    ProgressModel::Declare<Puzzle52>([](const Puzzle52& p, ProgressModel& m) {
        const engine::Object& at = *p.GetObject();
        const int solved = m.Solved(p);
        // A missing switch makes everything below unreachable, just as IsSwitchSolved refuses
        // every press.
        ProgressModel::Cond usable = p.thisSwitch ? ProgressModel::Has(m.Solved(*p.thisSwitch))
                                                  : ProgressModel::Cond::Never();
        ProgressModel::Cond open, closed;
        if (Closet* main = p.thisMainCloset.Get()) {
            const int fact = m.Open(*main);
            // Before the solution the door goes both ways, and its starting state is taken from
            // whether the closet's open-status object is active.
            m.Toggles(*main, at, usable.And(ProgressModel::Not(solved)),
                      main->thisOpenStatus.objObjectStatus &&
                          main->thisOpenStatus.objObjectStatus->ActiveSelf());
            // After the solution a press can only open the door, as in the solved branch of
            // OnUpdate.
            m.Opens(*main, at, usable.And(ProgressModel::Has(solved)));
            open = ProgressModel::Has(fact);
            closed = ProgressModel::Not(fact);
        }
        const ProgressModel::Cond working = usable.And(ProgressModel::Not(solved));
        if (p.data523UnfinishSkull) m.Uses(*p.data523UnfinishSkull, at, working.And(open));
        const ProgressModel::Cond skullIn =
            p.data523UnfinishSkull ? ProgressModel::Has(m.Used(*p.data523UnfinishSkull))
                                   : ProgressModel::Cond{};
        // The pour carries the solved fact with it, since the film it starts ends in
        // SetProcessFinish.
        if (p.data521BlueWater)
            m.Uses(*p.data521BlueWater, at, working.And(closed).And(skullIn), {solved});
        if (p.data541FinishSkull)
            m.Gives(*p.data541FinishSkull, at, usable.And(ProgressModel::Has(solved)).And(open));
        m.Puzzle(p);
    });
