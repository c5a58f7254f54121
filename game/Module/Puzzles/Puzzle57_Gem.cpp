/*
 * Reads the gem's world x/y from its transform for Puzzle57's reach and line tests.
 */
#include "game/Module/Puzzles/Puzzle57_Gem.h"

#include "engine/reflect/Reflect.h"

engine::Vec2 Puzzle57_Gem::vPOS() const {
    return GetTransform()->Position().XY();
}

void Puzzle57_Gem::OnCreate() {
    tranThis = GetTransform();
}

KEYHOLE_REFLECT(Puzzle57_Gem, engine::Component)
