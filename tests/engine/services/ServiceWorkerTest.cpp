#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/net/ServiceWorker.h"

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

}  // namespace
}  // namespace engine
