/*
 * Handles presses on the separate parts of a close-up cabinet by casting from the item's own
 * camera and acting on the object hit. Two part sets drive it: a complete key set lets the main
 * doors be toggled, and a complete axe set opens the axe closet and brings out the flag. OnStart
 * rebuilds the look from those sets and from whether the flag is collected, so it must agree with
 * what TouchMe leaves behind.
 */
#include "game/Module/Cabinet15Axe.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/DeviceTools.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Scripobject/CollectionItemData.h"

void Cabinet15Axe::ShowFlag(bool value) {
    if (engine::Object* flag = objHindingFlag.Get()) flag->SetActive(value);
}

void Cabinet15Axe::OnStart() {
    thisMainKeyManager.UpdateState();
    thisAxeManager.UpdateState();
    Closet* axe = thisAxeCloset.Get();
    if (axe) axe->Open(thisAxeManager.isComplete(), false);
    if (Closet* main = thisMainCloset.Get()) main->Open(thisMainKeyManager.isComplete(), false);
    // Decided after the axe closet has been set, because isOpening reads the scene objects that
    // Open has just switched.
    ShowFlag(axe && axe->isOpening() && thisAxeManager.isComplete() && data18Flag &&
             !data18Flag->IS_COLLECTED());
}

bool Cabinet15Axe::IsPart(const engine::Object* o) const {
    return o && (o == objMainCabinetDoor1.Get() || o == objMainCabinetDoor2.Get() ||
                 o == objAxe.Get() || o == objHindingFlag.Get());
}

void Cabinet15Axe::OnUpdate() {
    if (!engine::Input::GetPointerDown() || !thisItemCameraControl.isActive()) return;
    // A press on the interface must not also work the cabinet behind it.
    if (RaycastUIRemover::isTouchedUI()) return;
    engine::Object* hit = thisRaycastClicker.GetObjCollider(
        thisItemCameraControl.thisItemCamera.Get(), engine::Input::PointerPosition());
    // The hit only decides whether the press concerns this cabinet; TouchMe casts again to find
    // which part it was.
    if (IsPart(hit)) TouchMe();
}

void Cabinet15Axe::TouchMe() {
    engine::Object* hit = thisRaycastClicker.GetObjCollider(
        thisItemCameraControl.thisItemCamera.Get(), engine::Input::PointerPosition());
    if (!hit) return;
    if (hit == objMainCabinetDoor1.Get() || hit == objMainCabinetDoor2.Get()) {
        Closet* main = thisMainCloset.Get();
        if (thisMainKeyManager.isComplete()) {
            if (!main) return;
            // The state is read again for the sound below, so the clip follows the state the doors
            // have just taken.
            main->Open(!main->isOpening(), false);
            PlayClip(main->isOpening() ? auOpeningCabinet : auClosingCabinet);
        } else {
            // The press that puts in the last key does not open the doors; the next press finds
            // the set complete and does.
            PutSelectedItemIn(thisMainKeyManager);
        }
        return;
    }
    // Once the axe set is complete, a press on the axe skips this block and, unless the same
    // object is also the flag, does nothing.
    if (hit == objAxe.Get() && !thisAxeManager.isComplete()) {
        PutSelectedItemIn(thisAxeManager);
        // Checked again because the item just put in may have been the last one; unlike the main
        // doors, this closet opens in the same press.
        if (thisAxeManager.isComplete()) {
            if (Closet* axe = thisAxeCloset.Get()) axe->Open(true, false);
            ShowFlag(data18Flag && !data18Flag->IS_COLLECTED());
        }
        return;
    }
    if (hit == objHindingFlag.Get()) {
        DeviceTools::Collect(data18Flag);
        // Hidden at once here; after a reload, the collected test in OnStart keeps it hidden.
        ShowFlag(false);
    }
}

KEYHOLE_REFLECT(Cabinet15Axe, Item, FIELD(thisMainKeyManager), FIELD(thisAxeManager),
                FIELD(data18Flag), FIELD(thisMainCloset), FIELD(thisAxeCloset),
                FIELD(objMainCabinetDoor1), FIELD(objMainCabinetDoor2), FIELD(objAxe),
                FIELD(objHindingFlag), FIELD(auOpeningCabinet), FIELD(auClosingCabinet))

// The key set opens the main doors, the axe set the axe closet, behind which the flag lies.
static const bool kCabinet15AxeProgress =
    ProgressModel::Declare<Cabinet15Axe>([](const Cabinet15Axe& c, ProgressModel& m) {
        const engine::Object& at = *c.GetObject();
        // Without a door object the cabinet itself stands in as the place where the keys go; the
        // axe and the flag fall back the same way.
        const engine::Object& doors = c.objMainCabinetDoor1 ? *c.objMainCabinetDoor1 : at;
        m.PutIn(c.thisMainKeyManager, doors, {});
        const ProgressModel::Cond keys = m.Complete(c.thisMainKeyManager);
        // The last argument is the starting state: open only when no keys are listed.
        if (c.thisMainCloset)
            m.Toggles(*c.thisMainCloset, doors, keys,
                      c.thisMainKeyManager.ARRAY_COLLECTION_ITEM_DATA.empty());
        const engine::Object& axe = c.objAxe ? *c.objAxe : at;
        m.PutIn(c.thisAxeManager, axe, {});
        const ProgressModel::Cond axeIn = m.Complete(c.thisAxeManager);
        // Follows rather than toggles, since no press closes this closet again: its state depends
        // on the axe set alone.
        if (c.thisAxeCloset) m.Follows(*c.thisAxeCloset, axeIn);
        if (c.data18Flag) {
            const engine::Object& flag = c.objHindingFlag ? *c.objHindingFlag : at;
            if (c.objHindingFlag) m.Shows(flag, axeIn);
            m.Gives(*c.data18Flag, flag, axeIn);
        }
    });
