// A page has no threads: a service's job runs on the main thread at the next drain of the
// main-thread queue, so its answers still come in a later frame, and its waits cannot block the
// page. A wait returns at once; a job that keeps waiting (a poll, an advert's countdown) is ended
// once its waits add up to kMostWaitedSeconds, as a stopping worker ends it.
#include <map>
#include <memory>

#include "engine/core/MainThread.h"
#include "engine/net/ServiceWorker.h"

namespace engine {

namespace {
constexpr double kMostWaitedSeconds = 60.0;
// What the job now running has waited so far.
double waitedSeconds = 0;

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

void ServiceWorker::Run(std::function<void()> job) {
    if (!job || stopping) return;
    ++running;
    auto& flag = Flags()[this];
    if (!flag) flag = std::make_shared<bool>(true);
    MainThread::Post([this, job = std::move(job), alive = std::weak_ptr<bool>(flag)] {
        if (alive.expired()) return;
        const double outer = waitedSeconds;
        waitedSeconds = 0;
        if (!stopping) job();
        waitedSeconds = outer;
        --running;
    });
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
