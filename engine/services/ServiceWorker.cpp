/*
 * Runs each job on a thread of its own and lets the owner wait for the jobs, interrupt their
 * sleeps and join them. One mutex guards the stop flag, the task list and the running count.
 * Stopping is final: later jobs are dropped. Sleeps follow real time or a published clock shared
 * by the whole process.
 */
#include "engine/services/ServiceWorker.h"

#include <atomic>
#include <chrono>

#include "engine/core/MainThread.h"

namespace engine {

namespace {
std::atomic<bool> followPublished{false};
std::atomic<double> publishedClock{0.0};
}  // namespace

void ServiceWorker::FollowPublishedClock(bool follow) {
    followPublished.store(follow);
}

void ServiceWorker::PublishClock(double seconds) {
    publishedClock.store(seconds);
}

ServiceWorker::ServiceWorker() {
    // The main-thread queue must be built before this worker, so that it outlives the jobs that
    // post to it while a process-wide service is stopped at exit.
    MainThread::Pending();
}

ServiceWorker::~ServiceWorker() {
    Stop();
}

void ServiceWorker::Run(std::function<void()> job) {
    std::lock_guard lock(mutex);
    if (stopping || !job) return;
    ReapLocked();
    tasks.emplace_back();
    // A std::list never moves its elements, so this pointer stays valid while other tasks are
    // added and when Stop swaps the list out.
    bool* done = &tasks.back().done;
    ++running;
    tasks.back().thread = std::thread([this, done, job = std::move(job)] {
        job();
        // Locked only after the job has returned, so the job itself can call Sleep or Stopping on
        // this worker.
        std::lock_guard lock(mutex);
        *done = true;
        --running;
        idle.notify_all();
    });
}

bool ServiceWorker::Sleep(double seconds) {
    std::unique_lock lock(mutex);
    if (seconds <= 0) return !stopping;
    if (followPublished.load()) {
        const double due = publishedClock.load() + seconds;
        while (!stopping && publishedClock.load() < due) {
            // Polls every millisecond because PublishClock stores the new time without notifying
            // wake.
            wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return stopping; });
        }
        return !stopping;
    }
    wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    return !stopping;
}

bool ServiceWorker::Stopping() const {
    std::lock_guard lock(mutex);
    return stopping;
}

void ServiceWorker::Stop() {
    std::list<Task> all;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        // The tasks are taken out so that joining happens without the mutex, which each finishing
        // thread still has to lock.
        all.swap(tasks);
    }
    wake.notify_all();
    for (auto& task : all) {
        if (task.thread.joinable()) task.thread.join();
    }
}

bool ServiceWorker::WaitIdle(long timeoutMs) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return running == 0; });
}

std::size_t ServiceWorker::Running() const {
    std::lock_guard lock(mutex);
    return running;
}

void ServiceWorker::ReapLocked() {
    for (auto it = tasks.begin(); it != tasks.end();) {
        if (it->done) {
            // The done flag is set under the mutex held here, so the thread has already released
            // it and this join cannot deadlock.
            it->thread.join();
            it = tasks.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
