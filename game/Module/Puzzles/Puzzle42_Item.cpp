/*
 * Switches one box between three views. OnEnable chooses below or front from the solved flags and
 * hides the card view, so a flag that changes later takes effect at the next enable. OnUpdate then
 * watches for a press on the front view.
 */
#include "game/Module/Puzzles/Puzzle42_Item.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Password.h"
#include "game/Module/Puzzles/Puzzle42Collection.h"

namespace {
void Show(const engine::Ref<engine::Object>& ref, bool value) {
    if (engine::Object* o = ref.Get()) o->SetActive(value);
}
}  // namespace

void Puzzle42_Item::OnEnable() {
    const Password* card = thisMainPuzzle.Get();
    engine::Object* below = objBelowBox.Get();
    // The box puzzle is found as a component on the below view, so without that view only the card
    // puzzle's flag can bring up the front.
    const Puzzle42Collection* box = below ? below->GetComponent<Puzzle42Collection>() : nullptr;
    const bool front = (card && card->UNLOCKED()) || (box && box->UNLOCKED());
    Show(objFrontBox, front);
    Show(objBelowBox, !front);
    Show(objMainPuzzle, false);
}

void Puzzle42_Item::OnUpdate() {
    if (!engine::Input::GetPointerDown()) return;
    engine::Object* hit =
        thisRaycastClicker.GetObjCollider(thisCamera.Get(), engine::Input::PointerPosition());
    if (!hit || hit != objFrontBox.Get()) return;
    const Password* card = thisMainPuzzle.Get();
    // With the card puzzle solved, the front view stays up and the press only plays the clip.
    if (!(card && card->UNLOCKED())) {
        Show(objBelowBox, false);
        Show(objFrontBox, false);
        Show(objMainPuzzle, true);
    }
    Password::PlayClip(auShowPuzzleUI);
}

KEYHOLE_REFLECT(Puzzle42_Item, engine::Component, FIELD(objBelowBox), FIELD(objFrontBox),
                FIELD(objMainPuzzle), FIELD(thisMainPuzzle), FIELD(thisCamera),
                FIELD(auShowPuzzleUI))

// Its views swap with the box's state; counted as always there, the box is judged by its own
// declaration.
static const bool kPuzzle42ItemProgress =
    ProgressModel::Declare<Puzzle42_Item>([](const Puzzle42_Item& p, ProgressModel& m) {
        for (const auto* view : {&p.objBelowBox, &p.objFrontBox, &p.objMainPuzzle})
            if (*view) m.Shows(**view, {});
    });
