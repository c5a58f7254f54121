/*
 * Works out the order a renderer sorts by, the nearest active group's number taking precedence
 * over its own, and registers that number for reflection.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SortingGroup.h"

namespace engine {

int Renderer::EffectiveSortingOrder() const {
    const Object* o = GetObject();
    const SortingGroup* group = o ? SortingGroup::Of(*o) : nullptr;
    return group ? group->sortingOrder : sortingOrder;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::Renderer, engine::Component, FIELD(sortingOrder))
