#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/net/Http.h"
#include "engine/net/ServiceWorker.h"
#include "engine/services/AdNetwork.h"
#include "support/MainThreadPump.h"

namespace engine {
namespace {

// Restores wall-time delays for the other tests of this program.
struct FollowClock {
    FollowClock() {
        ServiceWorker::PublishClock(0);
        ServiceWorker::FollowPublishedClock(true);
    }
    ~FollowClock() { ServiceWorker::FollowPublishedClock(false); }
};

TEST(ServiceWorkerTest, DelaysFollowThePublishedClockWhenAsked) {
    FollowClock follow;
    ServiceWorker worker;
    std::atomic<bool> answered{false};
    worker.Run([&] {
        if (worker.Sleep(0.5)) answered = true;
    });
    // Wall time passes but the published clock does not: no answer yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered);
    ServiceWorker::PublishClock(0.25);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(answered);
    ServiceWorker::PublishClock(0.5);
    EXPECT_TRUE(worker.WaitIdle(2000));
    EXPECT_TRUE(answered);
}

// Identical runs must see the answer in the same frame, however late the job's thread starts.
TEST(ServiceWorkerTest, DelaysCountFromTheRequestNotFromWhenTheThreadGetsGoing) {
    FollowClock follow;
    ServiceWorker::PublishClock(10.0);
    ServiceWorker worker;
    std::atomic<bool> started{false};
    std::atomic<bool> answered{false};
    worker.Run([&] {
        // A thread that starts late: the clock has moved on before the job asks for its delay.
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (worker.Sleep(1.0) && worker.Sleep(0.5)) answered = true;
    });
    ServiceWorker::PublishClock(10.5);
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ServiceWorker::PublishClock(11.4);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(answered);
    ServiceWorker::PublishClock(11.5);  // requested at 10.0, then 1.0 and 0.5
    EXPECT_TRUE(worker.WaitIdle(2000));
    EXPECT_TRUE(answered);
}

TEST(ServiceWorkerTest, StopCutsAClockSleepShort) {
    FollowClock follow;
    std::atomic<bool> answered{false};
    {
        ServiceWorker worker;
        worker.Run([&] {
            if (worker.Sleep(10)) answered = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }  // the destructor stops and joins without the clock ever moving
    EXPECT_FALSE(answered);
}

// Out of threads (a per-user limit): the request fails like any failed request, and nothing
// waits for a job that never started, so the next frame is not held up to the settle timeout.
TEST(ServiceWorkerTest, AJobWithoutAThreadFailsAndNothingWaitsForIt) {
    MainThread::SetMainThread();
    MainThread::Clear();
    {
        ServiceWorker worker;
        ServiceWorker::RefuseThreads(1);
        bool ran = false;
        EXPECT_FALSE(worker.Run([&] { ran = true; }));
        EXPECT_EQ(worker.Running(), 0u);
        EXPECT_TRUE(worker.WaitIdle(0));
        EXPECT_TRUE(ServiceWorker::WaitSettled(0)) << "the refused job still counts as busy";
        EXPECT_TRUE(worker.Run([&] { ran = true; })) << "the next thread starts";
        EXPECT_TRUE(worker.WaitIdle(2000));
        EXPECT_TRUE(ran);
    }

    // A download answers with the reason at the next drain.
    ServiceWorker::RefuseThreads(1);
    std::optional<HttpResult> got;
    Http::GetText("http://127.0.0.1:9/none", [&](const HttpResult& r) { got = r; });
    EXPECT_TRUE(ServiceWorker::WaitSettled(0));
    MainThread::Drain();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->error, "could not start a thread for the request");

    // The advert network's start-up (where the game aborted) answers "could not start".
    AdNetwork network("Ads");
    ServiceWorker::RefuseThreads(1);
    std::optional<std::pair<bool, std::string>> init;
    network.Initialize("app", [&](bool ok, const std::string& error) { init.emplace(ok, error); });
    ServiceWorker::RefuseThreads(1);
    std::optional<AdNetwork::LoadResult> load;
    network.Load(AdFormat::Rewarded, "unit", [&](const AdNetwork::LoadResult& r) { load = r; });
    EXPECT_TRUE(testing_support::DrainUntil([&] { return init && load; }));
    ASSERT_TRUE(init && load);
    EXPECT_FALSE(init->first);
    EXPECT_NE(init->second.find("could not start"), std::string::npos) << init->second;
    EXPECT_FALSE(load->ok);
    ServiceWorker::RefuseThreads(0);
    MainThread::Clear();
}

// Two answers that reach the queue in one drain run in the order of their requests, whichever
// thread posted first.
TEST(ServiceWorkerTest, AnswersOfOneDrainRunInRequestOrder) {
    MainThread::SetMainThread();
    MainThread::Clear();
    ServiceWorker worker;
    std::atomic<bool> secondPosted{false};
    std::vector<std::string> order;
    worker.Run([&] {
        // The first request's thread is the slow one.
        while (!secondPosted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MainThread::Post([&] { order.push_back("first"); });
    });
    worker.Run([&] {
        MainThread::Post([&] { order.push_back("second"); });
        secondPosted = true;
    });
    ASSERT_TRUE(worker.WaitIdle(5000));
    MainThread::Post([&] { order.push_back("posted on the main thread"); });
    MainThread::Drain();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted on the main thread"}));
}

}  // namespace
}  // namespace engine
