#pragma once

#include <cstddef>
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

    /// Runs the callbacks queued before this call, in order; ones posted meanwhile wait for the
    /// next drain. Returns how many ran.
    static std::size_t Drain();
    /// Drops every queued callback without running it.
    static void Clear();
    static std::size_t Pending();

    /// Marks the calling thread as the main thread (the world does this when it is made).
    static void SetMainThread();
    static bool IsMainThread();
    static std::thread::id Id();
};

}  // namespace engine
