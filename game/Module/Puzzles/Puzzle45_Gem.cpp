#include "game/Module/Puzzles/Puzzle45_Gem.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

void Puzzle45_Gem::IS_CHOOSED(bool value) {
    isChoosed = value;
    // A reset may reach a gem whose room has not started yet.
    if (!thisSpriteRenderder) thisSpriteRenderder = GetComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* sprite = thisSpriteRenderder.Get())
        sprite->color =
            value ? engine::Color{1, 235.f / 255.f, 4.f / 255.f, 1} : engine::Color::White();
}

void Puzzle45_Gem::OnStart() {
    thisSpriteRenderder = GetComponent<engine::SpriteRenderer>();
}

KEYHOLE_REFLECT(Puzzle45_Gem, engine::Component)
