/*
 * Switches a closet between two sets of scene objects, one for open and one for closed, and keeps
 * the choice in the settings when the closet has an id. Showing and storing are separate: a caller
 * that wants a change to survive must also call the storing setter, which creation reads back.
 */
#include "game/Module/Closet.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/Settings.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"

bool Closet::ObjStatus::isShowing() const {
    // Activity in the hierarchy counts, so a closet under an inactive parent reports itself as not
    // open whatever was last set.
    engine::Object* o = objObjectStatus.Get();
    return o && o->ActiveInHierarchy();
}

void Closet::ObjStatus::SetStatus(bool value) {
    if (engine::Object* o = objObjectStatus.Get()) o->SetActive(value);
    for (const auto& ref : objShowing)
        if (engine::Object* o = ref.Get()) o->SetActive(value);
}

bool Closet::isOpening() const {
    return thisOpenStatus.isShowing();
}

bool Closet::isStotageState() const {
    return engine::Settings::GetInt(strID) == 1;
}

void Closet::isStotageState(bool value) {
    engine::Settings::SetInt(strID, value ? 1 : 0);
    TheDataManager::SaveSettings();
}

// The closed set is applied last, so an object listed in both sets ends up hidden when opening and
// shown when closing.
void Closet::Open(bool _open, bool) {
    thisOpenStatus.SetStatus(_open);
    thisClosetatus.SetStatus(!_open);
}

void Closet::ChangeObjHindingPos() {
    for (ObjStatus* status : {&thisOpenStatus, &thisClosetatus}) {
        engine::Object* anchor = status->objObjectStatus.Get();
        if (!anchor) continue;
        // An anchor at (2, 3, 5) puts its objects at (2, 3, 0).
        const engine::Vec3 at = anchor->GetTransform()->Position();
        for (const auto& ref : status->objShowing)
            if (engine::Object* o = ref.Get()) o->GetTransform()->SetPosition({at.x, at.y, 0});
    }
}

void Closet::OnCreate() {
    if (!strID.empty()) Open(isStotageState());
}

KEYHOLE_REFLECT(Closet::ObjStatus, void, FIELD(objObjectStatus), FIELD(objShowing))
KEYHOLE_REFLECT(Closet, engine::Component, FIELD(strID), FIELD(thisOpenStatus),
                FIELD(thisClosetatus), OPERATION(ChangeObjHindingPos))

// A closet's state shows or hides what is inside; who opens it declares how.
static const bool kClosetProgress =
    ProgressModel::Declare<Closet>([](const Closet& c, ProgressModel& m) {
        const int open = m.Open(c);
        // A stored state: nothing stores one in a new game, so it starts closed.
        if (!c.strID.empty()) m.Initially(open, false);
    });
