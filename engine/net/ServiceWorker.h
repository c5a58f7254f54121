#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/Http.h"

namespace engine {

/// The threads on which a simulated service does its work, the way a mobile service answers from
/// its own threads. Each job runs on a thread of its own; Stop() wakes every sleeping job and
/// joins.
class ServiceWorker {
  public:
    ServiceWorker();
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    /// Runs `job` on a new worker thread; what it posts to the main thread is delivered in the
    /// order of the requests (see MainThread). False when stopped, or when no thread could be
    /// made (logged): the job never runs and nothing waits for it, so the caller answers its
    /// request as failed.
    bool Run(std::function<void()> job);
    /// As Run, with `job` starting once `seconds` have passed (not at all when stopped first).
    bool RunAfter(double seconds, std::function<void()> job);
    /// Sleeps up to `seconds`; false when Stop() cut the sleep short (the job should give up).
    /// Where there are no threads it cannot wait: a job there waits through RunAfter, Every and
    /// Fetch, which go on in a later frame.
    bool Sleep(double seconds);
    /// Inside a job: every `seconds`, runs `round` for as long as it returns true. When Stop()
    /// ends the waiting, `stopped` runs instead (still inside the job).
    void Every(double seconds, std::function<bool()> round, std::function<void()> stopped = {});
    /// Inside a job: fetches `url` (Http's size cap and timeouts) and runs `next` with the answer,
    /// unless Stop() came first.
    void Fetch(const std::string& url, const HttpOptions& options,
               std::function<void(const HttpResult&)> next);
    /// True once Stop() has been called.
    bool Stopping() const;
    /// Wakes sleeping jobs, waits for every job to end, and refuses new ones.
    void Stop();
    /// Waits until no job runs or `timeoutMs` has passed; true when idle.
    bool WaitIdle(long timeoutMs);
    /// Number of jobs still running.
    std::size_t Running() const;

    /// Makes every worker's delays follow the published clock instead of wall time. Headless runs
    /// step a virtual clock far faster than real time; without this a simulated service would
    /// answer only after the run has ended.
    static void FollowPublishedClock(bool follow);
    /// Publishes the time (seconds) that delays follow; the front end calls it once per frame.
    static void PublishClock(double seconds);
    /// Waits (at most `timeoutMs`) until every job of every worker is either finished or asleep
    /// until a time after the published one, so what they post is queued before the next frame:
    /// headless runs then see the services answer in the same frames every time.
    static bool WaitSettled(long timeoutMs);
    /// Makes the next `count` thread starts fail as they do when the system is out of threads
    /// (tests only); 0 clears it.
    static void RefuseThreads(int count);

  private:
    struct Task {
        std::thread thread;
        bool done = false;
    };
    void ReapLocked();

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::list<Task> tasks;
    std::size_t running = 0;
    bool stopping = false;
    std::atomic<bool> stopFlag{false};
};

}  // namespace engine
