/*
 * Finds the group an object sorts under by climbing from the object itself through its parents,
 * passing over groups that are disabled or being destroyed.
 */
#include "engine/render/SortingGroup.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {

SortingGroup* SortingGroup::Of(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent()) {
        for (SortingGroup* g : o->GetComponents<SortingGroup>())
            if (g->IsActiveAndEnabled() && !g->IsDestroying()) return g;
    }
    return nullptr;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::SortingGroup, engine::Component, FIELD(sortingOrder))
