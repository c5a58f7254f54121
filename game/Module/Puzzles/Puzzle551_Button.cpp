/*
 * Holds a number and a repeat mark and copies both to a text label, as its digits and its colour.
 * The label is optional: without one the values still change.
 */
#include "game/Module/Puzzles/Puzzle551_Button.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/TextLabel.h"

void Puzzle551_Button::iVALUE(int value) {
    // A press on 9 asks for 10 and gets 1, so 0 appears only when it is set directly, at the start
    // or on a reset.
    iValue = value < 10 ? value : 1;
    if (thisText) thisText->text = std::to_string(iValue);
}

void Puzzle551_Button::IS_EXITED_VALUE(bool exited) {
    isExitedValue = exited;
    if (thisText) thisText->color = exited ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

void Puzzle551_Button::OnCreate() {
    // The label is looked for on the first child only, so the order of the children matters.
    engine::Transform* first = GetObject()->GetTransform()->GetChild(0);
    thisText = first ? first->GetObject()->GetComponent<engine::TextLabel>() : nullptr;
}

void Puzzle551_Button::OnStart() {
    iVALUE(0);
}

KEYHOLE_REFLECT(Puzzle551_Button, engine::Component)
