/*
 * Answers from the flags and addresses of the local interfaces, unless an override kept in one
 * process-wide atomic decides first.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

namespace engine {
namespace {

// -1: no override, 0: forced off, 1: forced on.
std::atomic<int> forced = -1;

}  // namespace

bool Reachability::IsReachable() {
    // Loaded once, so the test and the answer use the same value even when another thread changes
    // the override in between.
    const int value = forced.load();
    if (value >= 0) return value == 1;
    return HasNetworkRoute();
}

bool Reachability::HasNetworkRoute() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address; reading its family would
        // dereference null.
        if (!entry->ifa_addr) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET) {
            found = true;
        } else if (family == AF_INET6) {
            // Every interface that is up gets a link-local address; that alone reaches nothing.
            const auto* address = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr);
        }
    }
    // getifaddrs allocated the list. The loop ends through its condition instead of returning, so
    // a match also gets here.
    freeifaddrs(list);
    return found;
}

void Reachability::SetOverride(bool reachable) {
    forced = reachable ? 1 : 0;
}

void Reachability::ClearOverride() {
    forced = -1;
}

std::optional<bool> Reachability::Override() {
    const int value = forced.load();
    if (value < 0) return std::nullopt;
    return value == 1;
}

}  // namespace engine
