#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Coroutine.h"

namespace engine {

class SceneLoad;

/// Identifies a started routine (StopRoutine); 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Awaitable: resume in the next frame's routine step.
struct WaitNextFrame {};
/// Awaitable: resume once this many seconds of game (or real) time have passed.
struct WaitSeconds {
    double seconds = 0;
    bool real = false;
};
/// Awaitable: resume in the first routine step (from the next frame on) where `condition` holds.
struct WaitCondition {
    std::function<bool()> condition;
};

/// co_await engine::NextFrame();
inline WaitNextFrame NextFrame() {
    return {};
}
/// co_await engine::WaitForSeconds(1.5f); game time, scaled by the time scale.
inline WaitSeconds WaitForSeconds(double seconds) {
    return {seconds, false};
}
/// co_await engine::WaitForRealSeconds(1.5f); real time, not scaled.
inline WaitSeconds WaitForRealSeconds(double seconds) {
    return {seconds, true};
}
/// co_await engine::WaitUntil([&] { return done; });
inline WaitCondition WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}
/// co_await engine::WaitWhile([&] { return busy; });
inline WaitCondition WaitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

/// A waiting routine: a move-only C++20 coroutine started on a component
/// (Component::StartRoutine). Inside, co_await NextFrame(), WaitForSeconds(s),
/// WaitForRealSeconds(s), WaitUntil(pred), another Routine (runs nested, continues when it ends)
/// or a std::shared_ptr<SceneLoad> (continues when the load is done).
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Condition, Child, SceneLoad };

    struct Awaiter {
        bool ready = false;
        std::function<bool(Handle)> suspend;
        bool await_ready() const noexcept { return ready; }
        bool await_suspend(Handle h) { return suspend ? suspend(h) : true; }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        std::uint64_t frame = 0;
        std::function<bool()> condition;
        Handle child;
        std::shared_ptr<SceneLoad> load;

        ~promise_type();
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        Awaiter await_transform(WaitNextFrame);
        Awaiter await_transform(WaitSeconds wait);
        Awaiter await_transform(WaitCondition wait);
        Awaiter await_transform(Routine&& nested);
        Awaiter await_transform(Routine& nested) { return await_transform(std::move(nested)); }
        Awaiter await_transform(std::shared_ptr<SceneLoad> sceneLoad);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True while it holds a coroutine that has not been handed over.
    bool Valid() const { return static_cast<bool>(handle); }
    /// Hands the coroutine over to the caller (the world's routine list).
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

    /// Runs the first step of a released coroutine; true when it finished already.
    static bool RunFirstStep(Handle h);
    /// Resumes `h` (or the innermost nested routine) if what it waits for has come;
    /// true when `h` finished.
    static bool Drive(Handle h);

  private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace engine
