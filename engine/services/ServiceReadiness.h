#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// Answer of a service's readiness (dependency) check, as mobile platforms report it.
enum class ServiceReadiness {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The status's name, e.g. "Available", "UnavailableMissing".
std::string_view ServiceReadinessName(ServiceReadiness status);
/// The status with that name, if any.
std::optional<ServiceReadiness> ServiceReadinessFromName(std::string_view name);

}  // namespace engine
