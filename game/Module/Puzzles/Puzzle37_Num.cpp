/*
 * Shows one grid cell's value and highlight and links the cell to its puzzle. OnCreate finds the
 * sprite, label and puzzle that the other methods rely on, OnStart registers the cell in the grid,
 * and the enabled cell follows the puzzle's choice event.
 */
#include "game/Module/Puzzles/Puzzle37_Num.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/Module/Puzzles/Puzzle37.h"

void Puzzle37_Num::iVALUE(int value) {
    iValue = value;
    if (txtNum) txtNum->text = value == 0 ? std::string() : std::to_string(value);
}

void Puzzle37_Num::isCHOOSE(bool choose) {
    isChoose = choose;
    if (thisSpiterRenderder)
        thisSpiterRenderder->color = engine::Color{0, 0, 0, choose ? 0.8f : 0.f};
}

void Puzzle37_Num::OnCreate() {
    thisSpiterRenderder = GetComponent<engine::SpriteRenderer>();
    // Without a first child there is no label, and the value is kept but not shown.
    engine::Transform* first = GetObject()->GetTransform()->GetChild(0);
    txtNum = first ? first->GetObject()->GetComponent<engine::TextLabel>() : nullptr;
    if (!thisPuzzle) thisPuzzle = GetObject()->GetComponentInParent<Puzzle37>();
}

void Puzzle37_Num::OnStart() {
    if (Puzzle37* puzzle = thisPuzzle.Get()) puzzle->Register(this);
    isCHOOSE(false);
    // A given number's label keeps its authored text.
    if (!isFix) iVALUE(iValue);
}

void Puzzle37_Num::OnEnable() {
    if (Puzzle37* puzzle = thisPuzzle.Get())
        puzzle->OnChooseNum.Subscribe(this, &Puzzle37_Num::OnChosen);
}

void Puzzle37_Num::OnDisable() {
    if (Puzzle37* puzzle = thisPuzzle.Get())
        puzzle->OnChooseNum.Unsubscribe(this, &Puzzle37_Num::OnChosen);
}

void Puzzle37_Num::OnChosen(Puzzle37_Num* chosen) {
    // Each listening cell compares itself with the chosen one, so at most one of them lights up.
    isCHOOSE(chosen == this);
}

KEYHOLE_REFLECT(Puzzle37_Num, engine::Component, FIELD(iX), FIELD(iY), FIELD(isFix),
                FIELD(thisPuzzle), FIELD(iValue))
