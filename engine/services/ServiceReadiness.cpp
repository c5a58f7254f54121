#include "engine/services/ServiceReadiness.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<ServiceReadiness, std::string_view>, 8> kNames{{
    {ServiceReadiness::Available, "Available"},
    {ServiceReadiness::UnavailableDisabled, "UnavailableDisabled"},
    {ServiceReadiness::UnavailableInvalid, "UnavailableInvalid"},
    {ServiceReadiness::UnavailableMissing, "UnavailableMissing"},
    {ServiceReadiness::UnavailablePermission, "UnavailablePermission"},
    {ServiceReadiness::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    {ServiceReadiness::UnavailableUpdating, "UnavailableUpdating"},
    {ServiceReadiness::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

std::string_view ServiceReadinessName(ServiceReadiness status) {
    for (const auto& [value, name] : kNames) {
        if (value == status) return name;
    }
    return "UnavailableOther";
}

std::optional<ServiceReadiness> ServiceReadinessFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace engine
