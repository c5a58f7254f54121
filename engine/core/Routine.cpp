/*
 * Suspends and resumes coroutines that wait for frames, time, a condition, a scene load or another
 * routine. Each co_await passes through an await_transform overload, which records the wait in the
 * promise; Drive later tests that record and resumes the coroutine once it is met. A nested
 * routine hangs off its parent's promise, so driving or destroying the outer one reaches down the
 * chain.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Small tolerance so that a wait of 1 s at a 1/60 s step ends on frame 60, not 61.
constexpr double kTimeSlack = 1e-7;

bool IsReady(const Routine::promise_type& p) {
    switch (p.kind) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::NextFrame:
            return Time::FrameCount() > p.frame;
        case Routine::WaitKind::GameSeconds:
            // The frame test makes even a wait of 0 seconds last until a later frame.
            return Time::FrameCount() > p.frame && Time::GameTime() + kTimeSlack >= p.until;
        case Routine::WaitKind::RealSeconds:
            return Time::FrameCount() > p.frame &&
                   Time::RealtimeSinceStartup() + kTimeSlack >= p.until;
        case Routine::WaitKind::Condition:
            // The predicate is not called in the frame that began the wait; an empty one counts as
            // met.
            return Time::FrameCount() > p.frame && (!p.condition || p.condition());
        case Routine::WaitKind::SceneLoad:
            return !p.load || p.load->IsDone();
        case Routine::WaitKind::Child:
            return false;
    }
    return true;
}

void ClearWait(Routine::promise_type& p) {
    p.kind = Routine::WaitKind::None;
    p.condition = nullptr;
    p.load.reset();
}
}  // namespace

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

// The exception ends here, so the coroutine still reaches its final suspend and counts as done; a
// parent awaiting it carries on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped with an unknown exception");
    }
}

Routine::Awaiter Routine::promise_type::await_transform(WaitNextFrame) {
    kind = WaitKind::NextFrame;
    frame = Time::FrameCount();
    return {};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    kind = wait.real ? WaitKind::RealSeconds : WaitKind::GameSeconds;
    frame = Time::FrameCount();
    until = (wait.real ? Time::RealtimeSinceStartup() : Time::GameTime()) + wait.seconds;
    return {};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitCondition wait) {
    kind = WaitKind::Condition;
    frame = Time::FrameCount();
    condition = std::move(wait.condition);
    return {};
}

Routine::Awaiter Routine::promise_type::await_transform(Routine&& nested) {
    Handle h = nested.Release();
    if (!h) return {true, {}};
    Awaiter a;
    a.suspend = [h](Handle parent) {
        // The child's first step runs inside the parent's co_await, so its work before the first
        // wait happens in the same frame.
        if (RunFirstStep(h)) {
            Handle finished = h;
            finished.destroy();
            return false;  // finished at once: the parent goes on without suspending
        }
        parent.promise().kind = WaitKind::Child;
        parent.promise().child = h;
        return true;
    };
    return a;
}

Routine::Awaiter Routine::promise_type::await_transform(std::shared_ptr<SceneLoad> sceneLoad) {
    if (!sceneLoad || sceneLoad->IsDone()) return {true, {}};
    kind = WaitKind::SceneLoad;
    load = std::move(sceneLoad);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

bool Routine::RunFirstStep(Handle h) {
    h.resume();
    return h.done();
}

bool Routine::Drive(Handle h) {
    promise_type& p = h.promise();
    if (p.kind == WaitKind::Child) {
        // The parent resumes in the same call in which its child finishes.
        if (!Drive(p.child)) return false;
        p.child.destroy();
        // Emptied so that the promise's destructor does not destroy the child again.
        p.child = {};
        ClearWait(p);
        h.resume();
        return h.done();
    }
    if (!IsReady(p)) return false;
    // Cleared before resuming, because the body may reach another co_await and record its new wait
    // in these same fields.
    ClearWait(p);
    h.resume();
    return h.done();
}

}  // namespace engine
