/*
 * Keeps routines and timed calls in two lists of heap-allocated entries and works through each
 * list once per frame. Stopping or cancelling marks an entry, and the run methods sweep the marked
 * ones after their loops, so game code can add or stop entries in mid-loop without upsetting
 * pointers or indexes. Counts per owner follow each change and let look-ups for owners without
 * entries return early.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/BusyScope.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Small tolerance so that a call due at 1 s with a 1/60 s step runs on frame 60.
constexpr double kTimeSlack = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    // A coroutine handle does not free its frame, so each live one is destroyed by hand before the
    // slots go.
    for (auto& slot : routines)
        if (!slot->dead && slot->co) slot->co.destroy();
    routines.clear();
    calls.clear();
    routineCounts.clear();
    callCounts.clear();
}

void Scheduler::Count(std::unordered_map<const Component*, int>& counts, const Component* owner,
                      int delta) {
    auto it = counts.try_emplace(owner, 0).first;
    // An owner's entry goes when its count returns to 0, so the map holds just the owners with
    // something live.
    if ((it->second += delta) <= 0) counts.erase(it);
}

int Scheduler::CountOf(const std::unordered_map<const Component*, int>& counts,
                       const Component* owner) {
    auto it = counts.find(owner);
    return it == counts.end() ? 0 : it->second;
}

// ---- routines ------------------------------------------------------------------------------

void Scheduler::End(RoutineSlot& slot) {
    if (slot.dead) return;
    slot.co.destroy();
    slot.co = {};
    // The slot stays in the list, marked dead, until RunRoutines sweeps it.
    slot.dead = true;
    Count(routineCounts, slot.owner, -1);
}

// Runs one step; true when the routine is over (it returned or was stopped meanwhile).
bool Scheduler::Resume(RoutineSlot& slot, bool first) {
    slot.running = true;
    bool finished = false;
    {
        BusyScope scope(busy);
        finished = first ? Routine::RunFirstStep(slot.co) : Routine::Drive(slot.co);
    }
    slot.running = false;
    if (finished || slot.stopRequested) End(slot);
    return finished;
}

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner->IsActiveAndEnabled() || owner->IsDestroying()) {
        Log::Error("A routine cannot start on an inactive, disabled or destroyed component of '" +
                   owner->GetObject()->Name() + "'");
        return {};
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = owner;
    slot->handle = RoutineHandle{++nextRoutineId};
    slot->co = routine.Release();
    RoutineSlot& s = *slot;
    // Listed before the first step, so that step can already stop its own routine. `s` stays valid
    // if the step starts further routines, because the vector moves only the pointers.
    routines.push_back(std::move(slot));
    Count(routineCounts, owner, +1);
    return Resume(s, true) ? RoutineHandle{} : s.handle;
}

void Scheduler::Stop(const Component* owner, RoutineHandle handle) {
    if (CountOf(routineCounts, owner) == 0) return;
    for (auto& slot : routines) {
        if (slot->dead || slot->owner != owner || (handle && slot->handle != handle)) continue;
        // A routine stopped from inside its own step ends when the step returns.
        if (slot->running)
            slot->stopRequested = true;
        else
            End(*slot);
    }
}

void Scheduler::StopRoutine(const Component* owner, RoutineHandle handle) {
    // The test matters: Stop takes an empty handle to mean every routine of the owner.
    if (handle) Stop(owner, handle);
}

void Scheduler::StopAllRoutines(const Component* owner) {
    Stop(owner, RoutineHandle{});
}

void Scheduler::RunRoutines() {
    // The count is taken up front, so a routine started during this loop is first resumed in the
    // next frame.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i)
        if (RoutineSlot& s = *routines[i]; !s.dead) Resume(s, false);
    std::erase_if(routines, [](const auto& s) { return s->dead && !s->running; });
}

// ---- scheduled calls -----------------------------------------------------------------------

void Scheduler::Schedule(Component* owner, const std::string& key, double delay, double interval,
                         std::function<void()> fn) {
    if (!fn || owner->IsDestroyed()) return;
    auto call = std::make_unique<Call>();
    call->owner = owner;
    call->life = owner->Life();
    call->key = key;
    // At game time 2.0, a delay of 0.5 and an interval of 0.25 give runs due at 2.5, 2.75 and so
    // on. A negative delay counts as 0.
    call->due = Time::GameTime() + std::max(0.0, delay);
    call->interval = interval;
    call->seq = ++nextCallSeq;
    call->fn = std::move(fn);
    calls.push_back(std::move(call));
    Count(callCounts, owner, +1);
}

void Scheduler::Cancel(const Component* owner, const std::string* key) {
    if (CountOf(callCounts, owner) == 0) return;
    for (auto& call : calls)
        if (!call->cancelled && call->owner == owner && (!key || call->key == *key)) {
            // Only marked, not erased, since RunScheduled may be holding a pointer to this call.
            call->cancelled = true;
            Count(callCounts, owner, -1);
        }
}

bool Scheduler::IsScheduled(const Component* owner, const std::string& key) const {
    if (CountOf(callCounts, owner) == 0) return false;
    for (const auto& call : calls)
        if (!call->cancelled && call->owner == owner && call->key == key) return true;
    return false;
}

void Scheduler::RunScheduled() {
    if (calls.empty()) return;
    const double now = Time::GameTime() + kTimeSlack;
    // Collected before any call runs, so a call scheduled by another one waits for the next frame
    // even with delay 0.
    std::vector<Call*> due;
    for (auto& call : calls)
        if (!call->cancelled && call->due <= now) due.push_back(call.get());
    std::stable_sort(due.begin(), due.end(), [](const Call* a, const Call* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (Call* call : due) {
        // An earlier call of this batch may have cancelled this one.
        if (call->cancelled || call->life.expired()) continue;
        std::function<void()> fn = call->fn;
        if (call->interval > 0) {
            // Counted from the due time, not from now, so late frames cause no drift. A call
            // several intervals behind runs once per frame until it has caught up.
            call->due += call->interval;
        } else {
            // Marked before `fn` runs, so inside it this call no longer counts as scheduled and
            // its key can be used again.
            call->cancelled = true;
            Count(callCounts, call->owner, -1);
        }
        BusyScope scope(busy);
        fn();
    }
    std::erase_if(calls, [](const auto& c) { return c->cancelled || c->life.expired(); });
}

void Scheduler::Forget(const Component* owner) {
    StopAllRoutines(owner);
    Cancel(owner, nullptr);
}

}  // namespace engine
