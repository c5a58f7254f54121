#pragma once

#include <functional>

namespace testing_support {

/// Drains the main-thread queue until `done` holds or `seconds` of real time have passed.
/// Returns whether `done` held.
bool DrainUntil(const std::function<bool()>& done, double seconds = 5.0);

/// Drains the main-thread queue for `seconds` of real time.
void DrainFor(double seconds);

}  // namespace testing_support
