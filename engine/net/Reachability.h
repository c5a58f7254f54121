#pragma once

#include <optional>

namespace engine {

/// Whether the device has any network route. Makes no request: it only looks at the interfaces.
class Reachability {
  public:
    /// The forced answer when one is set, otherwise HasNetworkRoute().
    static bool IsReachable();
    /// True when a non-loopback interface is up and has an IPv4 or routable IPv6 address.
    static bool HasNetworkRoute();
    /// Forces IsReachable() to `reachable` (tests, the services configuration).
    static void SetOverride(bool reachable);
    /// Removes the forced answer.
    static void ClearOverride();
    /// The forced answer, if any.
    static std::optional<bool> Override();
};

}  // namespace engine
