/*
 * Runs queued main-thread work on the calling thread by polling, with a short sleep between
 * rounds.
 */
#include "support/MainThreadPump.h"

#include <chrono>
#include <thread>

#include "engine/core/MainThread.h"

namespace testing_support {

bool DrainUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        engine::MainThread::Drain();
        // Tested before the deadline, so even zero seconds gives one drain and one check.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void DrainFor(double seconds) {
    DrainUntil([] { return false; }, seconds);
}

}  // namespace testing_support
