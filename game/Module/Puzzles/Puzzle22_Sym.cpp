/*
 * Remembers a symbol's starting position for Puzzle22's reset and clears its rotation on each
 * update, undoing the turn of its ring.
 */
#include "game/Module/Puzzles/Puzzle22_Sym.h"

#include "engine/reflect/Reflect.h"

void Puzzle22_Sym::OnCreate() {
    tranThis = GetTransform();
}

void Puzzle22_Sym::OnStart() {
    vOrinalPos = GetTransform()->Position();
}

void Puzzle22_Sym::OnUpdate() {
    GetTransform()->SetRotation(engine::Quat{});
}

KEYHOLE_REFLECT(Puzzle22_Sym, engine::Component, FIELD(isTarget))
