#pragma once

namespace engine {

/// Counts a stretch of game code running (a hook, a routine step, a scheduled call) for as long
/// as it lives, so a scene switch asked for meanwhile waits for the frame's activation step
/// instead of freeing objects under the code that asked.
class BusyScope {
  public:
    explicit BusyScope(int& counter) : counter(counter) { ++counter; }
    ~BusyScope() { --counter; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    int& counter;
};

}  // namespace engine
