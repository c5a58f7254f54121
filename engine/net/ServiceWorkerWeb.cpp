// A page has no threads: a service's job runs on the main thread, one step at a time, and where a
// thread would wait the step ends and the job goes on later. RunAfter and Every go on once their
// time has passed (the browser's timers, or the published clock when delays follow it), Fetch
// once the browser's fetch has answered. So the services answer in the page when they would on
// other platforms. Every step posts under the ticket of its request: the answers of one drain
// still come in the order of the requests.
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/ServiceWorker.h"

namespace engine {

namespace {

int threadsToRefuse = 0;
bool followPublished = false;
double published = 0;
std::uint64_t nextOrder = 0;

// A live worker's steps to come, and what its waiting jobs do when it stops. A step queued before
// its worker stopped finds the flag gone.
struct Life {
    std::shared_ptr<bool> flag = std::make_shared<bool>(true);
    std::size_t steps = 0;
    std::map<std::uint64_t, std::function<void()>> onStop;
};

std::map<const ServiceWorker*, Life>& Lives() {
    static auto* lives = new std::map<const ServiceWorker*, Life>;
    return *lives;
}

// Steps waiting on the published clock, by due time then order.
std::multimap<std::pair<double, std::uint64_t>, std::function<void()>>& DueSteps() {
    static auto* due = new std::multimap<std::pair<double, std::uint64_t>, std::function<void()>>;
    return *due;
}

struct Step {
    const ServiceWorker* worker = nullptr;
    std::weak_ptr<bool> alive;
    std::uint64_t ticket = 0;
};
// The step now running: what it starts belongs to its job.
const Step* current = nullptr;

std::uint64_t TicketOfJob() {
    return current ? current->ticket : MainThread::NextTicket();
}

// One more step of a job of `worker`, counted until it has run.
std::function<void()> MakeStep(const ServiceWorker* worker, std::uint64_t ticket,
                               std::function<void()> fn) {
    Life& life = Lives()[worker];
    ++life.steps;
    return [step = Step{worker, life.flag, ticket}, fn = std::move(fn)] {
        if (step.alive.expired()) return;
        const Step* outer = current;
        current = &step;
        MainThread::PostAs(step.ticket);
        fn();
        MainThread::PostAs(outer ? outer->ticket : 0);
        current = outer;
        // The step may have stopped its worker.
        if (step.alive.expired()) return;
        auto it = Lives().find(step.worker);
        if (it != Lives().end() && it->second.steps > 0) --it->second.steps;
    };
}

void After(double seconds, std::function<void()> step) {
    if (seconds <= 0) {
        MainThread::Post(std::move(step));
    } else if (followPublished) {
        DueSteps().emplace(std::make_pair(published + seconds, nextOrder++), std::move(step));
    } else {
        auto* held = new std::function<void()>(std::move(step));
        emscripten_set_timeout(
            [](void* data) {
                std::unique_ptr<std::function<void()>> fire(
                    static_cast<std::function<void()>*>(data));
                (*fire)();
            },
            seconds * 1000.0, held);
    }
}

// The rounds of an Every, one step each.
struct Rounds {
    const ServiceWorker* worker = nullptr;
    double seconds = 0;
    std::uint64_t ticket = 0;
    std::uint64_t id = 0;
    std::function<bool()> round;
};

void NextRound(const std::shared_ptr<Rounds>& rounds) {
    After(rounds->seconds, MakeStep(rounds->worker, rounds->ticket, [rounds] {
              if (rounds->round()) {
                  NextRound(rounds);
                  return;
              }
              auto it = Lives().find(rounds->worker);
              if (it != Lives().end()) it->second.onStop.erase(rounds->id);
          }));
}

}  // namespace

void ServiceWorker::FollowPublishedClock(bool follow) {
    followPublished = follow;
}

void ServiceWorker::PublishClock(double seconds) {
    published = seconds;
    // What falls due runs now, so what it posts is queued before the next frame.
    auto& due = DueSteps();
    while (!due.empty() && due.begin()->first.first <= seconds) {
        std::function<void()> step = std::move(due.begin()->second);
        due.erase(due.begin());
        step();
    }
}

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
    return RunAfter(0, std::move(job));
}

bool ServiceWorker::RunAfter(double seconds, std::function<void()> job) {
    if (!job || stopping) return false;
    if (threadsToRefuse > 0) {
        --threadsToRefuse;
        Log::Warning("Service thread not started: thread limit (injected)");
        return false;
    }
    // Taken at the request: answers of one drain are delivered in the order of the requests.
    After(seconds, MakeStep(this, MainThread::NextTicket(), std::move(job)));
    return true;
}

bool ServiceWorker::Sleep(double) {
    // No waiting on the main thread: the jobs wait through RunAfter, Every and Fetch.
    return !stopping;
}

void ServiceWorker::Every(double seconds, std::function<bool()> round,
                          std::function<void()> stopped) {
    if (!round || stopping) {
        if (stopping && stopped) stopped();
        return;
    }
    auto rounds = std::make_shared<Rounds>();
    rounds->worker = this;
    rounds->seconds = seconds;
    rounds->ticket = TicketOfJob();
    rounds->id = nextOrder++;
    rounds->round = std::move(round);
    if (stopped) Lives()[this].onStop[rounds->id] = std::move(stopped);
    NextRound(rounds);
}

void ServiceWorker::Fetch(const std::string& url, const HttpOptions& options,
                          std::function<void(const HttpResult&)> next) {
    if (stopping) return;
    auto step = std::make_shared<std::function<void()>>();
    auto answer = std::make_shared<HttpResult>();
    *step = MakeStep(this, TicketOfJob(), [answer, next = std::move(next)] {
        if (next) next(*answer);
    });
    // The answer comes at a drain of the main-thread queue; the job goes on from there.
    Http::GetText(
        url,
        [step, answer](const HttpResult& result) {
            *answer = result;
            (*step)();
        },
        options);
}

bool ServiceWorker::Stopping() const {
    return stopping;
}

void ServiceWorker::Stop() {
    stopping = true;
    stopFlag.store(true);
    std::vector<std::function<void()>> stops;
    if (auto it = Lives().find(this); it != Lives().end()) {
        for (auto& [id, fn] : it->second.onStop) stops.push_back(std::move(fn));
        Lives().erase(it);
    }
    running = 0;
    // The waiting jobs end as a stopping thread's would.
    for (auto& fn : stops) fn();
}

bool ServiceWorker::WaitIdle(long) {
    return Running() == 0;
}

std::size_t ServiceWorker::Running() const {
    auto it = Lives().find(this);
    return it == Lives().end() ? 0 : it->second.steps;
}

void ServiceWorker::ReapLocked() {}

}  // namespace engine
