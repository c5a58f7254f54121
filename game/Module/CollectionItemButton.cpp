/*
 * Shows one item in an inventory slot and handles the slot's selection. DATA(value) is the entry
 * point for filling and emptying: it stores the item first, then changes visibility, icon and
 * selection to suit. A click goes to the gameplay object's item interface when there is one, and
 * otherwise the slot selects itself. Creation can happen in the middle of DATA(value), so the
 * order of steps there matters.
 */
#include "game/Module/CollectionItemButton.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Scripobject/CollectionItemData.h"

namespace {

void PlaySound(TheAudioManager::SoundManager::SOUND sound) {
    if (TheAudioManager* audio = TheAudioManager::GetInstance()) audio->SOUND.PlaySound(sound);
}

}  // namespace

void CollectionItemButton::OnCreate() {
    // Found before the slot may be emptied below, because ending the selection tints the image
    // this button targets.
    buThis = GetComponent<engine::Button>();
    if (buThis) buThis->onClick.Add([this] { ClickMe(); }, Life());
    // A slot first woken by DATA(item) is being given that item: emptying it here would leave
    // the setter holding nothing.
    if (isDontDestroy && !_data) DATA(nullptr);
}

void CollectionItemButton::OnStart() {
    IS_CHOOSING(false);
}

// Each link may be missing, so callers must expect a null result.
engine::Image* CollectionItemButton::imaICON() const {
    engine::Transform* t = GetTransform();
    engine::Transform* child = t ? t->GetChild(0) : nullptr;
    return child ? child->GetObject()->GetComponent<engine::Image>() : nullptr;
}

void CollectionItemButton::DATA(std::shared_ptr<const CollectionItemData> value) {
    _data = std::move(value);
    engine::Image* icon = imaICON();
    if (!_data) {
        if (isDontDestroy) {
            // Only the icon turns transparent; the slot object stays active and so keeps its place
            // in the bar.
            if (icon) icon->color = engine::Color{0, 0, 0, 0};
        } else {
            Active(false);
        }
        // An emptied slot must not stay selected with nothing to use.
        IS_CHOOSING(false);
        return;
    }
    // Showing the slot may create it, and its creation step must see the item already set.
    Active(true);
    // Looked up again because activating the slot may have just run its creation step.
    icon = imaICON();
    if (icon && _data) {
        icon->color = engine::Color{1, 1, 1, 1};
        icon->sprite = _data->sprICON_UI();
    }
}

void CollectionItemButton::IS_CHOOSING(bool value) {
    isChoosing = value;
    // The button is not known until OnCreate has run, so an earlier call falls back to the image
    // on the slot's own object.
    engine::Image* image = buThis ? buThis->TargetImage() : GetComponent<engine::Image>();
    if (image)
        image->color = value ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
}

void CollectionItemButton::Active(bool value) {
    if (GetObject()) GetObject()->SetActive(value);
}

void CollectionItemButton::ClickMe() {
    using SOUND = TheAudioManager::SoundManager::SOUND;
    if (!_data) {
        PlaySound(SOUND::ui_back);
        return;
    }
    PlaySound(SOUND::ui_click);
    // A second click on the selected slot only clears the selection; the item interface is not
    // called and no name is shown.
    if (isChoosing) {
        IS_CHOOSING(false);
        return;
    }
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance()) {
        // The selected flag is not set here: the slot is handed over, since a single slot cannot
        // see whether another one is selected.
        gameplay->thisCollectionItemUI.ClickCollectionItemButton(this);
        gameplay->thisNoteText.ShowContenct(_data->strName);
    } else {
        IS_CHOOSING(true);
    }
}

KEYHOLE_REFLECT(CollectionItemButton, engine::Component, FIELD(isDontDestroy))

static const bool kCollectionItemButtonProgress =
    ProgressModel::DeclarePassive<CollectionItemButton>();
