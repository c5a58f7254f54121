/*
 * Translates readiness statuses to and from their names through one reflected enumeration list,
 * which serves both directions.
 */
#include "engine/services/ServiceReadiness.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM(engine::ServiceReadiness, Available, UnavailableDisabled, UnavailableInvalid,
             UnavailableMissing, UnavailablePermission, UnavailableUpdateRequired,
             UnavailableUpdating, UnavailableOther)

namespace engine {

std::string_view ServiceReadinessName(ServiceReadiness status) {
    const std::string* name =
        EnumInfoOf<ServiceReadiness>().NameOf(static_cast<std::int64_t>(status));
    // The lookup gives a null pointer for a value outside the list, so such a status reads as the
    // general unavailable one.
    return name ? std::string_view(*name) : std::string_view("UnavailableOther");
}

std::optional<ServiceReadiness> ServiceReadinessFromName(std::string_view name) {
    auto value = EnumInfoOf<ServiceReadiness>().ValueOf(name);
    if (!value) return std::nullopt;
    return static_cast<ServiceReadiness>(*value);
}

}  // namespace engine
