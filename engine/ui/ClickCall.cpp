/*
 * Looks up the target at the moment of the call and runs the named operation through the type
 * registry, passing on its result.
 */
#include "engine/ui/ClickCall.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

bool ClickCall::Invoke() const {
    Component* component = target.Get();
    if (!component) {
        Log::Warning("click call '" + operation + "': its target is gone");
        return false;
    }
    return TypeRegistry::Invoke(*component, operation);
}

}  // namespace engine

KEYHOLE_REFLECT(engine::ClickCall, void, FIELD(target), FIELD(operation))
