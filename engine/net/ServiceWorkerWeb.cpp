// A page has no threads: a service's job runs on the main thread at the next drain of the
// main-thread queue, so its answers still come in a later frame, and its waits cannot block the
// page. A wait returns at once; a job that keeps waiting (a poll, an advert's countdown) is ended
// once its waits add up to kMostWaitedSeconds, as a stopping worker ends it.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/ServiceWorker.h"

namespace engine {

namespace {
constexpr double kMostWaitedSeconds = 60.0;
// What the job now running has waited so far.
double waitedSeconds = 0;
int threadsToRefuse = 0;

// Each live worker's flag; a job queued before its worker went finds the flag gone.
std::map<const ServiceWorker*, std::shared_ptr<bool>>& Flags() {
    static auto* flags = new std::map<const ServiceWorker*, std::shared_ptr<bool>>;
    return *flags;
}
}  // namespace

void ServiceWorker::FollowPublishedClock(bool) {}

void ServiceWorker::PublishClock(double) {}

bool ServiceWorker::WaitSettled(long) {
    return true;
}

ServiceWorker::ServiceWorker() {
    MainThread::Pending();
}

ServiceWorker::~ServiceWorker() {
    Stop();
}

void ServiceWorker::RefuseThreads(int count) {
    threadsToRefuse = count;
}

bool ServiceWorker::Run(std::function<void()> job) {
    if (!job || stopping) return false;
    if (threadsToRefuse > 0) {
        --threadsToRefuse;
        Log::Warning("Service thread not started: thread limit (injected)");
        return false;
    }
    ++running;
    auto& flag = Flags()[this];
    if (!flag) flag = std::make_shared<bool>(true);
    // Taken at the request: answers of one drain are delivered in the order of the requests.
    const std::uint64_t ticket = MainThread::NextTicket();
    MainThread::Post([this, ticket, job = std::move(job), alive = std::weak_ptr<bool>(flag)] {
        if (alive.expired()) return;
        const double outer = waitedSeconds;
        waitedSeconds = 0;
        MainThread::PostAs(ticket);
        if (!stopping) job();
        MainThread::PostAs(0);
        waitedSeconds = outer;
        --running;
    });
    return true;
}

bool ServiceWorker::Sleep(double seconds) {
    if (seconds > 0) waitedSeconds += seconds;
    return !stopping && waitedSeconds <= kMostWaitedSeconds;
}

bool ServiceWorker::Stopping() const {
    return stopping;
}

void ServiceWorker::Stop() {
    stopping = true;
    stopFlag.store(true);
    Flags().erase(this);
    running = 0;
}

bool ServiceWorker::WaitIdle(long) {
    return running == 0;
}

std::size_t ServiceWorker::Running() const {
    return running;
}

void ServiceWorker::ReapLocked() {}

}  // namespace engine
