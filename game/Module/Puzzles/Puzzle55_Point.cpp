/*
 * Caches the first child's transform on creation and reports its world x/y, which Puzzle55_Card
 * compares with its own position.
 */
#include "game/Module/Puzzles/Puzzle55_Point.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

engine::Vec2 Puzzle55_Point::vPOS() const {
    return tranPos ? tranPos->Position().XY() : engine::Vec2{};
}

void Puzzle55_Point::OnCreate() {
    tranPos = GetObject()->GetTransform()->GetChild(0);
}

KEYHOLE_REFLECT(Puzzle55_Point, engine::Component, FIELD(LIST_NEIGHBOR))
