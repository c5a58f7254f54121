/*
 * Runs posted jobs one at a time in order, either on a worker thread or through main-thread
 * callbacks. Post fills the queue, and Loop or RunOne takes jobs from it; both share the mutex and
 * the running flag, which Pending and WaitIdle use to tell whether work remains.
 */
#include "engine/core/WorkQueue.h"

#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

WorkQueue::Mode WorkQueue::DefaultMode() {
#ifdef __EMSCRIPTEN__
    return Mode::MainThread;
#else
    return Mode::Thread;
#endif
}

WorkQueue::WorkQueue(Mode m) : mode(m) {
    if (mode != Mode::Thread) return;
    try {
        thread = std::thread([this] { Loop(); });
    } catch (const std::system_error& e) {
        // Without a thread the jobs still run, between frames.
        Log::Error(std::string("cannot start a worker thread, its jobs run between frames: ") +
                   e.what());
        mode = Mode::MainThread;
    }
}

WorkQueue::~WorkQueue() {
    if (thread.joinable()) {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so the worker cannot miss it between testing its condition and
            // going to sleep. Loop returns only on an empty queue, so the join also waits for
            // queued jobs.
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    // The main-thread form's leftovers: nothing may be lost by closing the queue.
    while (RunOne()) {
    }
}

void WorkQueue::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    if (thread.joinable()) {
        wake.notify_one();
        return;
    }
    // One callback per job; if WaitIdle has already run the job, RunOne finds the queue empty and
    // does nothing.
    MainThread::Post(std::weak_ptr<const void>(life), [this] { RunOne(); });
}

std::size_t WorkQueue::Pending() const {
    std::lock_guard lock(mutex);
    return jobs.size() + (running ? 1 : 0);
}

bool WorkQueue::RunOne() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex);
        if (jobs.empty() || running) return false;
        job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
    }
    job();
    {
        std::lock_guard lock(mutex);
        running = false;
    }
    idle.notify_all();
    return true;
}

bool WorkQueue::WaitIdle(double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
    if (!thread.joinable()) {
        while (RunOne()) {
            // The limit is tested between jobs, so with 0 seconds one queued job still runs, and a
            // long job can overrun it.
            if (std::chrono::steady_clock::now() >= until) break;
        }
        return Pending() == 0;
    }
    std::unique_lock lock(mutex);
    return idle.wait_until(lock, until, [this] { return jobs.empty() && !running; });
}

void WorkQueue::Loop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) return;  // stopping, and everything ran
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
        // Unlocked so that the job itself, or other threads, can call Post meanwhile.
        lock.unlock();
        job();
        lock.lock();
        running = false;
        idle.notify_all();
    }
}

}  // namespace engine
