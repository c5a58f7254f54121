/*
 * Gathers callbacks from any thread in one mutex-guarded queue and runs them in ticket order on
 * the thread that calls Drain. A post takes its thread's PostAs ticket, or else a fresh one from
 * the shared counter. The same mutex guards the main thread's id.
 */
#include "engine/core/MainThread.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace engine {
namespace {

struct Entry {
    std::uint64_t ticket = 0;
    bool hasOwner = false;
    LifeToken owner;
    std::function<void()> fn;
};

struct QueueState {
    std::mutex mutex;
    std::deque<Entry> entries;
    // Until SetMainThread runs, this is the thread that first called State().
    std::thread::id mainId = std::this_thread::get_id();
};

QueueState& State() {
    static QueueState state;
    return state;
}

std::atomic<std::uint64_t> nextTicket{1};
// Zero means unset, which is why nextTicket starts at 1.
thread_local std::uint64_t postTicket = 0;

std::uint64_t TicketOfPost() {
    return postTicket != 0 ? postTicket : nextTicket.fetch_add(1);
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(State().mutex);
    State().entries.push_back(Entry{TicketOfPost(), false, {}, std::move(fn)});
}

void MainThread::Post(LifeToken owner, std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(State().mutex);
    State().entries.push_back(Entry{TicketOfPost(), true, std::move(owner), std::move(fn)});
}

std::size_t MainThread::Drain() {
    std::deque<Entry> batch;
    {
        // Held only for the swap, so callbacks can Post without deadlocking.
        std::lock_guard lock(State().mutex);
        batch.swap(State().entries);
    }
    // Stable, so posts sharing a ticket keep their queue order: 5, 3, 5 runs as 3, then both 5s as
    // posted.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Entry& a, const Entry& b) { return a.ticket < b.ticket; });
    std::size_t ran = 0;
    for (auto& entry : batch) {
        // Tested just before each call, since an earlier callback may end the owner's life. An
        // empty token also reads as expired, hence hasOwner.
        if (entry.hasOwner && entry.owner.expired()) continue;
        entry.fn();
        ++ran;
    }
    return ran;
}

std::uint64_t MainThread::NextTicket() {
    return nextTicket.fetch_add(1);
}

void MainThread::PostAs(std::uint64_t ticket) {
    postTicket = ticket;
}

void MainThread::Clear() {
    std::lock_guard lock(State().mutex);
    State().entries.clear();
}

std::size_t MainThread::Pending() {
    std::lock_guard lock(State().mutex);
    return State().entries.size();
}

void MainThread::SetMainThread() {
    std::lock_guard lock(State().mutex);
    State().mainId = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == Id();
}

std::thread::id MainThread::Id() {
    std::lock_guard lock(State().mutex);
    return State().mainId;
}

}  // namespace engine
