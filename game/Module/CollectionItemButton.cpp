#include "Module/CollectionItemButton.h"

#include "Maincode/MainCode_Gameplay.h"
#include "Module/GameSound.h"
#include "Scripobject/CollectionItemData.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

void CollectionItemButton::OnCreate() {
    if (isDontDestroy) DATA(nullptr);
}

void CollectionItemButton::OnStart() {
    IS_CHOOSING(false);
}

void CollectionItemButton::DATA(std::shared_ptr<const CollectionItemData> value) {
    _data = std::move(value);
    if (!_data) {
        if (isDontDestroy) {
            colIcon = engine::Color{0, 0, 0, 0};
        } else {
            Active(false);
        }
        IS_CHOOSING(false);
        return;
    }
    Active(true);
    colIcon = engine::Color{1, 1, 1, 1};
    sprIcon = _data->sprICON_UI();
}

void CollectionItemButton::IS_CHOOSING(bool value) {
    isChoosing = value;
    colButton = value ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
}

void CollectionItemButton::Active(bool value) {
    if (GetObject()) GetObject()->SetActive(value);
}

void CollectionItemButton::ClickMe() {
    if (!_data) {
        GameSound::PlaySound("ui_back");
        return;
    }
    GameSound::PlaySound("ui_click");
    if (isChoosing) {
        IS_CHOOSING(false);
        return;
    }
    if (MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance()) {
        gameplay->thisCollectionItemUI.ClickCollectionItemButton(this);
        gameplay->thisNoteText.ShowContenct(_data->strName);
    } else {
        IS_CHOOSING(true);
    }
}

KEYHOLE_REFLECT(CollectionItemButton, engine::Component, FIELD(isDontDestroy))
