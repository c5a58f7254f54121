// A page cannot see the network interfaces; the browser says whether it is online.
#include <emscripten.h>

#include <atomic>

#include "engine/net/Reachability.h"

namespace engine {
namespace {
// -1: no override, 0: forced off, 1: forced on.
std::atomic<int> forced = -1;
}  // namespace

bool Reachability::IsReachable() {
    const int value = forced.load();
    if (value >= 0) return value == 1;
    return HasNetworkRoute();
}

bool Reachability::HasNetworkRoute() {
    return EM_ASM_INT({ return navigator.onLine == false ? 0 : 1; }) == 1;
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
