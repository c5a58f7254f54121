/*
 * Runs whole-file replaces one by one on a work queue and brings their outcomes back to the main
 * thread. Queue adds a slot and posts MakeOldest, which takes the front slot and runs its job.
 * Made then records the outcome and posts HandOut, which calls the callers. Flush waits for the
 * queue and calls HandOut itself instead of waiting for the posted one.
 */
#include "engine/storage/StoreWriter.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkQueue.h"
#include "engine/storage/FolderSync.h"

namespace engine {
namespace {

using Caller = StoreWriter::Done;

// A write not started yet.
struct Slot {
    std::filesystem::path target;
    StoreWriter::Job job;
    std::vector<Caller> callers;  // more than one when newer bytes took an older write's place
};

struct Outcome {
    std::vector<Caller> callers;
    StoreResult result;
};

// `mutex` guards the fields between it and `queue`. A write counts in `waiting` until it starts,
// then in `running` until its outcome is recorded.
struct Writer {
    std::mutex mutex;
    std::deque<std::shared_ptr<Slot>> waiting;  // in the order asked for
    std::size_t unposted = 0;                   // the newest waiting slots, held back (tests)
    std::size_t running = 0;
    bool held = false;
    std::deque<Outcome> outcomes;  // made, not yet handed to the main thread
    WorkQueue queue;               // one job per posted slot: "make the oldest waiting one"
};

// Never destroyed: the process may end with the writer's thread parked; quitting flushes first.
Writer& TheWriter() {
    static Writer* writer = new Writer();
    return *writer;
}

void HandOut() {
    Writer& writer = TheWriter();
    std::deque<Outcome> ready;
    {
        std::lock_guard lock(writer.mutex);
        // The outcomes are taken under the lock but the callers run outside it, so a callback may
        // queue or flush without deadlocking. A posted HandOut that comes after a Flush finds the
        // list empty and does nothing.
        ready.swap(writer.outcomes);
    }
    for (Outcome& outcome : ready) {
        for (Caller& caller : outcome.callers) {
            if (caller) caller(outcome.result);
        }
    }
}

void Made(std::vector<Caller> callers, StoreResult result) {
    Writer& writer = TheWriter();
    {
        // Both changes share one lock, so once Pending() stops counting a write, its outcome is
        // already there for HandOut.
        std::lock_guard lock(writer.mutex);
        writer.outcomes.push_back(Outcome{std::move(callers), std::move(result)});
        --writer.running;
    }
    MainThread::Post(HandOut);
}

void MakeOldest() {
    Writer& writer = TheWriter();
    std::shared_ptr<Slot> slot;
    {
        std::lock_guard lock(writer.mutex);
        if (writer.waiting.empty()) return;
        // Once out of `waiting`, the slot can no longer be replaced by newer bytes, so the job can
        // run without the lock while Queue goes on accepting writes.
        slot = std::move(writer.waiting.front());
        writer.waiting.pop_front();
        ++writer.running;
    }
    StoreResult result = slot->job();
    if (!result.success) {
        Made(std::move(slot->callers), std::move(result));
        return;
    }
    // Written; where the store is a page's copy (the web) it counts once that copy is made.
    FolderSync::WhenStored([callers = std::move(slot->callers)](int error) mutable {
        StoreResult stored;
        stored.success = error == 0;
        if (!stored.success) stored.error = "the store could not keep the file";
        Made(std::move(callers), std::move(stored));
    });
}

}  // namespace

void StoreWriter::Queue(const std::filesystem::path& target, Job job, Done done) {
    Writer& writer = TheWriter();
    Caller caller = std::move(done);
    {
        std::lock_guard lock(writer.mutex);
        // Only the last slot is compared. Queuing A, A leaves one slot with two callers, while A,
        // B, A leaves three. The reused slot is already posted or counted in `unposted`, so
        // posting again would give one job too many.
        if (!writer.waiting.empty() && writer.waiting.back()->target == target) {
            Slot& last = *writer.waiting.back();
            last.job = std::move(job);
            last.callers.push_back(std::move(caller));
            return;
        }
        auto slot = std::make_shared<Slot>();
        slot->target = target;
        slot->job = std::move(job);
        slot->callers.push_back(std::move(caller));
        writer.waiting.push_back(std::move(slot));
        if (writer.held) {
            ++writer.unposted;
            return;
        }
    }
    writer.queue.Post(MakeOldest);
}

// The owner is checked when the outcome is handed out. The write itself is made even if the owner
// has gone.
void StoreWriter::Queue(const std::filesystem::path& target, Job job, LifeToken owner, Done done) {
    Queue(target, std::move(job),
          [owner = std::move(owner), done = std::move(done)](const StoreResult& result) {
              if (done && !owner.expired()) done(result);
          });
}

bool StoreWriter::Flush(double seconds) {
    Writer& writer = TheWriter();
    // Held slots are not in the work queue, so it can be idle while writes still wait. The final
    // Pending() check makes the result false then, and also when a callback has queued a new
    // write.
    bool idle = writer.queue.Pending() == 0 || writer.queue.WaitIdle(seconds);
    HandOut();
    if (!idle) Log::Warning("StoreWriter: saves still being written after waiting for them");
    return idle && Pending() == 0;
}

std::size_t StoreWriter::Pending() {
    Writer& writer = TheWriter();
    std::lock_guard lock(writer.mutex);
    return writer.waiting.size() + writer.running;
}

// Releasing posts one job per held slot: three held writes give three MakeOldest calls, oldest
// first. Slots posted before the hold are not stopped by it.
void StoreWriter::Hold(bool held) {
    Writer& writer = TheWriter();
    std::size_t release = 0;
    {
        std::lock_guard lock(writer.mutex);
        writer.held = held;
        if (!held) release = std::exchange(writer.unposted, 0);
    }
    for (std::size_t i = 0; i < release; ++i) writer.queue.Post(MakeOldest);
}

bool StoreWriter::LandOneHeld() {
    Writer& writer = TheWriter();
    {
        std::lock_guard lock(writer.mutex);
        if (writer.unposted == 0) return false;
        --writer.unposted;
    }
    // Slots posted earlier have their jobs ahead of this one, so it reaches the oldest held slot.
    // The true below says that one was held, not that its write succeeded.
    writer.queue.Post(MakeOldest);
    writer.queue.WaitIdle(kFlushSeconds);
    HandOut();
    return true;
}

}  // namespace engine
