/*
 * Gives the puzzle access to a piece's position and drawing order and tells whether the piece lies
 * on its target. The accessors go through Tran and Renderer, which return the pointers recorded by
 * OnStart or, before that, look the part up on the object. When a part is missing, the getters
 * return zero and the setters do nothing.
 */
#include "game/Module/Puzzles/Puzzle12_Piece.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Module/Password.h"

// The parts are recorded before the first frame; until then the piece answers from its object.
engine::Transform* Puzzle12_Piece::Tran() const {
    return thisTran ? thisTran : GetTransform();
}

engine::SpriteRenderer* Puzzle12_Piece::Renderer() const {
    if (thisSpriteRenderder) return thisSpriteRenderder;
    return GetObject() ? GetObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

engine::Vec2 Puzzle12_Piece::vPOS() const {
    const engine::Transform* t = Tran();
    return t ? t->Position().XY() : engine::Vec2{};
}

void Puzzle12_Piece::vPOS(engine::Vec2 value) {
    if (engine::Transform* t = Tran()) t->SetPosition({value.x, value.y, 0});
}

int Puzzle12_Piece::iSortingLayer() const {
    const engine::SpriteRenderer* r = Renderer();
    return r ? r->sortingOrder : 0;
}

void Puzzle12_Piece::iSortingLayer(int value) {
    if (engine::SpriteRenderer* r = Renderer()) r->sortingOrder = value;
}

bool Puzzle12_Piece::isCorrectPos() const {
    const engine::Transform* target = tranCorrectPos.Get();
    // Only x and y are compared, so the target's depth does not matter; without a target the piece
    // never counts as placed.
    return target && Password::Distance(vPOS(), target->Position().XY()) < 0.3f;
}

void Puzzle12_Piece::OnStart() {
    thisTran = GetTransform();
    thisSpriteRenderder = GetObject()->GetComponent<engine::SpriteRenderer>();
}

KEYHOLE_REFLECT(Puzzle12_Piece, engine::Component, FIELD(tranCorrectPos))
