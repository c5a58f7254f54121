/*
 * Blocks the calling thread and runs the caller's callbacks on it, sleeping between calls.
 */
#include "engine/frontend/WindowLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

int WindowLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto start = Clock::now();
        if (!frame()) break;
        // Without vsync (software renderer, virtual displays) the loop would spin a core.
        const int rate = Time::TargetFrameRate();
        // Measured from the frame's start: at 60, 5 ms of work leaves about 11.7 ms of sleep, and
        // an overrun none. A rate of 0 skips the division.
        if (rate > 0)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(1.0 / rate)));
    }
    return finish();
}

void WindowLoop::Linger(const std::function<bool()>& quit) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    while (std::chrono::steady_clock::now() < until) {
        // Asked about every 30 ms, so closing cuts the wait short.
        if (quit()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace engine
