#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheUIManager.h"

namespace game_test_support {

/// A button under `parent`, with a text child reading `label` when one is given.
inline engine::Button* AddButton(engine::Object* parent, const std::string& name,
                                 const std::string& label = "") {
    engine::Object* object = parent->GetWorld()->CreateObject(name, parent);
    auto* button = object->AddComponent<engine::Button>();
    if (!label.empty()) {
        engine::Object* text = parent->GetWorld()->CreateObject(name + "Label", object);
        text->AddComponent<engine::Text>()->text = label;
    }
    return button;
}

inline engine::Text* AddText(engine::Object* parent, const std::string& name) {
    return parent->GetWorld()->CreateObject(name, parent)->AddComponent<engine::Text>();
}

/// A hidden popup of class T on the UI manager's object, with a close button, listed with the
/// manager.
template <class T>
T* AddPopup(TheUIManager* ui, TheUIManager::POP_UP id, const std::string& name) {
    engine::Object* object = ui->GetWorld()->CreateObject(name, ui->GetObject());
    T* popup = object->AddComponent<T>();
    popup->ePopup = id;
    popup->buBack = AddButton(object, "Back");
    object->SetActive(false);
    ui->LIST_POP_UP.emplace_back(popup);
    return popup;
}

}  // namespace game_test_support
