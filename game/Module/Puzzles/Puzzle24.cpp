/*
 * Runs a cooker whose progress lives in three places: the inserted parts, a stored cooked flag and
 * the solved record. The kitchen object takes the parts, and the power button toggles the fire,
 * which also plays or rewinds the film while CanCook holds. CookingFinish stores the flag and
 * CheckFinish solves the puzzle. OnEnable rebuilds the fire and the film from the stored state,
 * and once cooked the kitchen only exchanges the empty bowl for the full one.
 */
#include "game/Module/Puzzles/Puzzle24.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ValueText.h"
#include "engine/storage/Settings.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/DeviceTools.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {
bool Shown(const engine::Ref<engine::Object>& ref) {
    // A missing object counts as hidden, so without a fire object the power button would switch on
    // at every press.
    const engine::Object* o = ref.Get();
    return o && o->ActiveSelf();
}
void Show(const engine::Ref<engine::Object>& ref, bool value) {
    if (engine::Object* o = ref.Get()) o->SetActive(value);
}
}  // namespace

bool Puzzle24::isCookingFinished() const {
    // Any stored value other than 1 counts as not cooked.
    return engine::Settings::GetInt(strID) == 1;
}

void Puzzle24::isCookingFinished(bool value) {
    engine::Settings::SetInt(strID, value ? 1 : 0);
    TheDataManager::SaveSettings();
}

bool Puzzle24::isTurnOn() const {
    return Shown(objFire);
}

// Guards each start and rewind made by the switch: false while a part is missing, and false again
// once cooked, so a finished film is not replayed.
bool Puzzle24::CanCook() const {
    return thisPartManager.isComplete() && !isCookingFinished();
}

void Puzzle24::isTurnOn(bool value) {
    Show(objTurnOn, value);
    Show(objTurnOff, !value);
    Show(objFire, value);
    PlayFilm* film = thisCookingFilm.Get();
    if (value) {
        if (film && CanCook()) film->Play(0);
        PlayClip(auFireOn);
    } else {
        if (film && CanCook()) film->StopAtStarting();
        PlayClip(auFireOff);
    }
}

void Puzzle24::OnEnable() {
    const bool finished = isCookingFinished();
    TheDataManager::DebugLog(std::string("isCookingFinished: ") + (finished ? "True" : "False"));
    // Comes before the switch below, because CanCook reads whether the parts are complete.
    thisPartManager.UpdateState();
    // A finished cooker comes back with its fire lit, an unfinished one with it out. With the flag
    // set CanCook is false, so this call leaves the film alone and the next step puts it at its
    // end.
    isTurnOn(finished);
    if (finished)
        if (PlayFilm* film = thisCookingFilm.Get()) film->StopAtEnding();
    // The film cooks and solves in one frame, the two kept in the settings and in the record: a
    // run killed between their writes finds it cooked, and the cooker solves itself.
    if (finished && !UNLOCKED()) CheckFinish();
}

void Puzzle24::OnDisable() {
    // Leaving the room mid-film rewinds it, so it never resumes half-way.
    PlayFilm* film = thisCookingFilm.Get();
    // A film that is not playing is left where it stands, so one resting at its end is not
    // rewound.
    if (film && film->IS_PLAYING()) film->StopAtStarting();
}

void Puzzle24::OnUpdate() {
    engine::Object* pressed = GetPressedObject();
    if (!pressed) return;
    if (pressed == objPowerButton.Get()) {
        // The new state is the opposite of what the fire shows now; no separate flag is kept. This
        // works after cooking too, but then only the look and the sound change.
        isTurnOn(!Shown(objFire));
        return;
    }
    if (pressed != objKitchen.Get()) return;
    const DeviceTools::Data selected = DeviceTools::Selected();
    if (isCookingFinished()) {
        // The test for a selection comes first, so that an unset bowl field does not match an
        // empty hand.
        if (selected && selected == thisEmptyBowData) {
            DeviceTools::Collect(thisBloodBowData);
            DeviceTools::Use(thisEmptyBowData);
        } else if (selected) {
            ActionFeedback::RefuseItem(pressed);
        }
        return;
    }
    // Until the pot is used it is the one item accepted here; any other selection is refused, and
    // so is a tap with nothing selected.
    if (thisPotData && thisPotData->IS_USED())
        ActionFeedback::Offer(thisPartManager, pressed);
    else if (selected && selected == thisPotData)
        thisPartManager.AddCollectionData(selected);
    else if (selected)
        ActionFeedback::RefuseItem(pressed);
    else
        ActionFeedback::Refuse(pressed);
}

void Puzzle24::CookingFinish() {
    // From now on CanCook is false, and the kitchen deals with the bowl instead of the parts.
    isCookingFinished(true);
}

void Puzzle24::CheckFinish() {
    // Solves without testing anything, so callers must know the cooking is done; OnEnable checks
    // the flag first.
    UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle24, Password, FIELD(thisPotData), FIELD(thisEmptyBowData),
                FIELD(thisBloodBowData), FIELD(thisPartManager), FIELD(objTurnOn),
                FIELD(objTurnOff), FIELD(objFire), FIELD(objPowerButton), FIELD(objKitchen),
                FIELD(thisCookingFilm), FIELD(auFireOn), FIELD(auFireOff), OPERATION(CookingFinish),
                OPERATION(CheckFinish))

// The pot goes in first; with every part in, the fire cooks (the film solves the cooker), and
// the empty bowl held at the finished cooker turns into the bowl of blood.
static const bool kPuzzle24Progress =
    ProgressModel::Declare<Puzzle24>([](const Puzzle24& p, ProgressModel& m) {
        const engine::Object* at = p.objKitchen ? p.objKitchen.Get() : p.GetObject();
        const int cooked = m.Flag(*p.GetObject(), "cooked");
        const auto& parts = p.thisPartManager.ARRAY_COLLECTION_ITEM_DATA;
        // The pot rule can be modelled only if the pot is among the parts; otherwise no part is
        // declared as usable.
        const bool potIsPart =
            p.thisPotData && std::find(parts.begin(), parts.end(), p.thisPotData) != parts.end();
        const ProgressModel::Cond cooking = ProgressModel::Not(cooked);
        if (potIsPart) {
            const int potUsed = m.Used(*p.thisPotData);
            m.Uses(*p.thisPotData, *at, cooking.And(ProgressModel::Not(potUsed)));
            for (const auto& item : parts)
                if (item && item != p.thisPotData)
                    m.Uses(*item, *at,
                           cooking.And(ProgressModel::Has(potUsed))
                               .And(ProgressModel::Not(m.Used(*item))));
        }
        const engine::Object* power = p.objPowerButton ? p.objPowerButton.Get() : at;
        // One move sets both the cooked flag and the solved state, and the cooking condition keeps
        // it from being made twice.
        m.AddMove({"cook at " + engine::ValueText::PathOf(*power),
                   power,
                   m.Complete(p.thisPartManager).And(cooking),
                   {cooked, m.Solved(p)},
                   {},
                   false});
        if (p.thisEmptyBowData && p.thisBloodBowData) {
            const int blood = m.Held(*p.thisBloodBowData);
            m.Uses(*p.thisEmptyBowData, *at, ProgressModel::Has(cooked), {blood});
        }
    });
