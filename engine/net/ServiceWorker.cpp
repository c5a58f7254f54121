#include "engine/net/ServiceWorker.h"

#include <atomic>
#include <chrono>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

namespace {
std::atomic<bool> followPublished{false};
std::atomic<int> threadsToRefuse{0};

// What every worker's jobs are doing, for WaitSettled. A worker's own mutex is never taken while
// this one is held.
struct Jobs {
    std::mutex mutex;
    std::condition_variable changed;
    double published = 0;
    int busy = 0;                  // running and not asleep on the published clock
    std::multiset<double> asleep;  // due times of jobs asleep on the published clock
};

// Never destroyed: process-wide workers are stopped at exit, after other statics are gone.
Jobs& AllJobs() {
    static Jobs* jobs = new Jobs;
    return *jobs;
}

// The published time a job's delays count from: when it was requested, then the end of its
// previous delay. Taken on the requesting thread, so how late the job's thread gets going never
// shifts its answer to another frame.
thread_local double jobClock = 0;

double Published() {
    Jobs& jobs = AllJobs();
    std::lock_guard lock(jobs.mutex);
    return jobs.published;
}

void AddBusy(int delta) {
    Jobs& jobs = AllJobs();
    std::lock_guard lock(jobs.mutex);
    jobs.busy += delta;
    jobs.changed.notify_all();
}
}  // namespace

void ServiceWorker::FollowPublishedClock(bool follow) {
    followPublished.store(follow);
}

void ServiceWorker::PublishClock(double seconds) {
    Jobs& jobs = AllJobs();
    std::lock_guard lock(jobs.mutex);
    jobs.published = seconds;
    jobs.changed.notify_all();
}

bool ServiceWorker::WaitSettled(long timeoutMs) {
    Jobs& jobs = AllJobs();
    std::unique_lock lock(jobs.mutex);
    return jobs.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return jobs.busy == 0 && (jobs.asleep.empty() || *jobs.asleep.begin() > jobs.published);
    });
}

ServiceWorker::ServiceWorker() {
    // The main-thread queue must be built before this worker, so that it outlives the jobs that
    // post to it while a process-wide service is stopped at exit.
    MainThread::Pending();
}

ServiceWorker::~ServiceWorker() {
    Stop();
}

void ServiceWorker::RefuseThreads(int count) {
    threadsToRefuse.store(count);
}

bool ServiceWorker::Run(std::function<void()> job) {
    if (!job) return false;
    AddBusy(1);
    std::lock_guard lock(mutex);
    if (stopping) {
        AddBusy(-1);
        return false;
    }
    ReapLocked();
    tasks.emplace_back();
    bool* done = &tasks.back().done;
    ++running;
    const double requestedAt = Published();
    // Taken here, on the requesting thread: answers of one frame are delivered in this order.
    const std::uint64_t ticket = MainThread::NextTicket();
    try {
        if (threadsToRefuse.load() > 0 && threadsToRefuse.fetch_sub(1) > 0)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread limit (injected)");
        tasks.back().thread = std::thread([this, done, requestedAt, ticket, job = std::move(job)] {
            jobClock = requestedAt;
            MainThread::PostAs(ticket);
            job();
            AddBusy(-1);
            std::lock_guard lock(mutex);
            *done = true;
            --running;
            idle.notify_all();
        });
    } catch (const std::system_error& e) {
        // Out of threads (a per-user limit, a busy device): the request fails, nothing waits.
        tasks.pop_back();
        --running;
        AddBusy(-1);
        idle.notify_all();
        Log::Warning(std::string("Service thread not started: ") + e.what());
        return false;
    }
    return true;
}

bool ServiceWorker::RunAfter(double seconds, std::function<void()> job) {
    if (!job) return false;
    return Run([this, seconds, job = std::move(job)] {
        if (Sleep(seconds)) job();
    });
}

void ServiceWorker::Every(double seconds, std::function<bool()> round,
                          std::function<void()> stopped) {
    while (Sleep(seconds)) {
        if (!round()) return;
    }
    if (stopped) stopped();
}

void ServiceWorker::Fetch(const std::string& url, const HttpOptions& options,
                          std::function<void(const HttpResult&)> next) {
    // This job's own thread waits for the answer.
    const HttpResult result = Http::GetTextNow(url, options);
    if (!Stopping() && next) next(result);
}

bool ServiceWorker::Sleep(double seconds) {
    if (seconds > 0 && followPublished.load()) {
        Jobs& jobs = AllJobs();
        std::unique_lock lock(jobs.mutex);
        const double due = jobClock + seconds;
        jobClock = due;
        const auto place = jobs.asleep.insert(due);
        --jobs.busy;
        jobs.changed.notify_all();
        // Stop() notifies only the worker's own condition, so the stop flag is polled.
        while (jobs.published < due && !stopFlag.load()) {
            jobs.changed.wait_for(lock, std::chrono::milliseconds(5));
        }
        jobs.asleep.erase(place);
        ++jobs.busy;
        jobs.changed.notify_all();
        return !stopFlag.load();
    }
    std::unique_lock lock(mutex);
    if (seconds > 0) {
        wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }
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
        stopFlag.store(true);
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
            it->thread.join();
            it = tasks.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
