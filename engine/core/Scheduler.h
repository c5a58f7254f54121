#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

/// A world's waiting routines and scheduled calls, each owned by a component (frame steps 8 and
/// 9). Routines resume once per frame in the order they were started; calls run in game time in
/// due order, then in the order scheduled. Game code running here counts as busy (`busy`).
class Scheduler {
  public:
    explicit Scheduler(int& busy) : busy(busy) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `routine` on `owner` (which must be active and enabled); its first step runs now.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const Component* owner, RoutineHandle handle);
    /// Ends every routine of `owner` (disabled or destroyed).
    void StopAllRoutines(const Component* owner);
    /// Resumes every routine that is due (step 9).
    void RunRoutines();

    /// Schedules `fn` after `delay` game seconds, then every `interval` seconds when above 0.
    void Schedule(Component* owner, const std::string& key, double delay, double interval,
                  std::function<void()> fn);
    /// Cancels the calls of `owner` under `key`, or every call of `owner` when `key` is null.
    void Cancel(const Component* owner, const std::string* key);
    bool IsScheduled(const Component* owner, const std::string& key) const;
    /// Runs every call that is due (step 8).
    void RunScheduled();

    /// Ends everything of `owner`: its routines and its calls.
    void Forget(const Component* owner);
    /// Ends every routine and call (the world goes).
    void Clear();

  private:
    struct RoutineSlot {
        const Component* owner = nullptr;
        RoutineHandle handle;
        Routine::Handle co;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };
    struct Call {
        const Component* owner = nullptr;
        LifeToken life;
        std::string key;
        double due = 0;
        double interval = 0;
        std::uint64_t seq = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };

    void Stop(const Component* owner, RoutineHandle handle);
    void End(RoutineSlot& slot);
    bool Resume(RoutineSlot& slot, bool first);
    void Count(std::unordered_map<const Component*, int>& counts, const Component* owner,
               int delta);
    static int CountOf(const std::unordered_map<const Component*, int>& counts,
                       const Component* owner);

    int& busy;
    std::vector<std::unique_ptr<RoutineSlot>> routines;
    std::vector<std::unique_ptr<Call>> calls;
    // Per owner, so the common case (a component without any) costs one look-up.
    std::unordered_map<const Component*, int> routineCounts;
    std::unordered_map<const Component*, int> callCounts;
    std::uint64_t nextRoutineId = 0;
    std::uint64_t nextCallSeq = 0;
};

}  // namespace engine
