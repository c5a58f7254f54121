#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

/// Weak view of an owner's life: expired once the owner is destroyed.
using LifeToken = std::weak_ptr<const void>;

/// Queue of callbacks that services post from any thread; the frame runs them on the main thread.
class MainThread {
  public:
    /// Queues `fn` to run on the main thread at the next drain. Safe from any thread.
    static void Post(std::function<void()> fn);
    /// As Post, but the callback is dropped when `owner` has expired by the time it would run.
    static void Post(LifeToken owner, std::function<void()> fn);

    /// Runs the callbacks queued before this call; ones posted meanwhile wait for the next
    /// drain. They run in the order of their tickets: a callback posted by a service job carries
    /// the ticket its request took (NextTicket, PostAs), any other one a ticket taken as it is
    /// posted. So the answers of one drain follow the order of the requests, however their
    /// threads were scheduled. Returns how many ran.
    static std::size_t Drain();
    /// The next ticket, taken when a request is made.
    static std::uint64_t NextTicket();
    /// Makes the calling thread's posts carry `ticket` (0: a ticket each, taken at posting).
    static void PostAs(std::uint64_t ticket);
    /// Drops every queued callback without running it.
    static void Clear();
    static std::size_t Pending();

    /// Marks the calling thread as the main thread (the world does this when it is made).
    static void SetMainThread();
    static bool IsMainThread();
    static std::thread::id Id();
};

}  // namespace engine
