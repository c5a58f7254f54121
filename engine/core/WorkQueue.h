#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

/// Jobs run one at a time, in the order they were posted, off the frame: on a thread of the
/// queue's own, or, where there are no threads (the web build) or when asked, on the main thread
/// between frames, one job per frame. Callers see one interface either way: post, ask what is
/// pending, wait (bounded). What a job hands back goes through MainThread::Post.
class WorkQueue {
  public:
    enum class Mode { Thread, MainThread };
    /// Thread where the platform has threads, else MainThread.
    static Mode DefaultMode();

    explicit WorkQueue(Mode mode = DefaultMode());
    /// Runs what is still queued, then ends the thread.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    Mode GetMode() const { return mode; }
    /// Queues `job`. Safe from any thread.
    void Post(std::function<void()> job);
    /// Jobs queued or running.
    std::size_t Pending() const;
    /// Waits up to `seconds` until every job posted so far has run; true when they have. On the
    /// main-thread form the waiting caller runs them. Main thread only.
    bool WaitIdle(double seconds);
    /// Main-thread form: runs the next job (the frame calls it through MainThread). True when
    /// one ran.
    bool RunOne();

  private:
    void Loop();

    Mode mode;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is being run
    bool stopping = false;
    std::thread thread;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace engine
