#include "game/Popups/Internet.h"

#include "engine/net/Reachability.h"

bool Internet::isAvailable() const {
    return engine::Reachability::IsReachable();
}

engine::Routine Internet::IeChecking() {
    eSTATUS = STATUS::checking;
    int count = 3;
    while (true) {
        if (isAvailable()) {
            eSTATUS = STATUS::ready;
            co_return;
        }
        --count;
        // Real seconds: a paused game clock must not hold the check up.
        co_await engine::WaitForRealSeconds(1.0);
        if (count <= 0) {
            eSTATUS = STATUS::no_internet;
            co_return;
        }
    }
}
