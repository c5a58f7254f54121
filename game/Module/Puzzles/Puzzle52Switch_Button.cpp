/*
 * The switch keeps no flag of its own: its state is whether the objOn object is active, and
 * setting it flips both looks together. Its local position supplies a point for the puzzle's line.
 */
#include "game/Module/Puzzles/Puzzle52Switch_Button.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

bool Puzzle52Switch_Button::isActive() const {
    const engine::Object* on = objOn.Get();
    return on && on->ActiveSelf();
}

void Puzzle52Switch_Button::isActive(bool value) {
    if (engine::Object* on = objOn.Get()) on->SetActive(value);
    if (engine::Object* off = objOff.Get()) off->SetActive(!value);
}

engine::Vec2 Puzzle52Switch_Button::vPOS() const {
    const engine::Transform* tran = thisTran.Get();
    // Until OnStart has filled thisTran, the component's own transform gives the position.
    return tran ? tran->LocalPosition().XY() : GetTransform()->LocalPosition().XY();
}

void Puzzle52Switch_Button::OnStart() {
    thisTran = GetTransform();
    isActive(false);
}

KEYHOLE_REFLECT(Puzzle52Switch_Button, engine::Component, FIELD(objOn), FIELD(objOff))
