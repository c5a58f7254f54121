/*
 * Takes a source through three stages by touch: parts go in, a film plays, then blue water can be
 * collected. The stage is read from the part manager and a stored flag, so OnEnable can rebuild
 * the finished look and OnDisable knows whether to rewind the film. The progress declaration at
 * the end states the same rules to ProgressModel, so the two have to change together.
 */
#include "game/Module/item51.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ValueText.h"
#include "engine/storage/Settings.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/DeviceTools.h"
#include "game/Scripobject/CollectionItemData.h"

bool item51::isFinished() const {
    return engine::Settings::GetInt(strID) > 0;
}

void item51::isFinished(bool value) {
    engine::Settings::SetInt(strID, value ? 1 : 0);
    TheDataManager::SaveSettings();
}

void item51::TouchMe() {
    // The touch that puts in the last part also returns here, so the film needs one more touch.
    if (!thisPartManager.isComplete()) {
        PutSelectedItemIn(thisPartManager);
        return;
    }
    if (!isFinished()) {
        // Playing does not mark the source finished; that waits for Finish, so a film cut short
        // leaves the stage unchanged.
        if (PlayFilm* film = thisPlayFilm.Get()) film->Play(0);
        return;
    }
    // Again every time the water has been poured somewhere; not while it is held.
    if (thisBlueWaterData && (!thisBlueWaterData->IS_COLLECTED() || thisBlueWaterData->IS_USED()))
        DeviceTools::Collect(thisBlueWaterData);
}

void item51::Finish() {
    isFinished(true);
    if (Closet* closet = thisFinishCloset.Get()) closet->Open(true, false);
    if (engine::Object* bottle = objEmptyBottle.Get()) bottle->SetActive(false);
}

void item51::OnEnable() {
    thisPartManager.UpdateState();
    PlayFilm* film = thisPlayFilm.Get();
    if (isFinished()) {
        // Repeated on each enabling to restore the closet and the bottle, so Finish must stay
        // repeatable; it also stores the flag and saves again.
        Finish();
        if (film) film->StopAtEnding();
    } else if (film) {
        film->StopAtStarting();
    }
}

void item51::OnDisable() {
    if (isFinished()) return;
    if (PlayFilm* film = thisPlayFilm.Get()) film->StopAtStarting();
}

KEYHOLE_REFLECT(item51, Item, FIELD(thisPartManager), FIELD(thisFinishCloset), FIELD(thisPlayFilm),
                FIELD(thisBlueWaterData), FIELD(objEmptyBottle), OPERATION(Finish))

// With its parts in, the film fills the source (for good); it then gives the blue water
// whenever the water is not in the inventory.
static const bool kItem51Progress =
    ProgressModel::Declare<item51>([](const item51& i, ProgressModel& m) {
        const engine::Object& at = *i.GetObject();
        const int finished = m.Flag(at, "finished");
        m.PutIn(i.thisPartManager, at, {});
        // Needs all parts in and the flag unset, and sets the flag, so this move can be made once.
        m.AddMove({"fill " + engine::ValueText::PathOf(at),
                   &at,
                   m.Complete(i.thisPartManager).And(ProgressModel::Not(finished)),
                   {finished},
                   {},
                   false});
        if (i.thisFinishCloset) m.Follows(*i.thisFinishCloset, ProgressModel::Has(finished));
        if (i.objEmptyBottle) m.Shows(*i.objEmptyBottle, ProgressModel::Not(finished));
        if (i.thisBlueWaterData)
            m.Gives(*i.thisBlueWaterData, at, ProgressModel::Has(finished), true);
    });
