/*
 * Checks the two forms of a job queue: one runs its jobs on a thread of its own, the other on the
 * main thread when MainThread is drained. The first test posts numbered jobs, waits for them,
 * posts one more and lets the queue go out of scope, then compares the order and thread it
 * recorded. The second holds a job on an atomic flag to show that a wait gives up in time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/WorkQueue.h"

namespace engine {
namespace {

// Both forms keep the order of the posts, wait for what was posted, and lose nothing when closed.
TEST(WorkQueueTest, JobsRunInOrderOnEitherFormAndNoneIsLost) {
    for (WorkQueue::Mode mode : {WorkQueue::Mode::Thread, WorkQueue::Mode::MainThread}) {
        SCOPED_TRACE(mode == WorkQueue::Mode::Thread ? "thread" : "main thread");
        MainThread::SetMainThread();
        MainThread::Clear();
        std::mutex mutex;
        std::vector<int> ran;
        std::vector<bool> onMain;
        {
            WorkQueue queue(mode);
            for (int i = 0; i < 50; ++i) {
                queue.Post([&, i] {
                    // The first job is slow so that the later ones pile up behind it; jobs run
                    // side by side would record 0 late and fail the order check.
                    if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    std::lock_guard lock(mutex);
                    ran.push_back(i);
                    onMain.push_back(MainThread::IsMainThread());
                });
            }
            if (mode == WorkQueue::Mode::MainThread) {
                EXPECT_EQ(queue.Pending(), 50u) << "nothing runs before the frame";
                MainThread::Drain();  // one job per post, between frames
                EXPECT_EQ(queue.Pending(), 0u);
            }
            EXPECT_TRUE(queue.WaitIdle(5.0));
            // Nobody waits or drains after this post, so in the main thread form only closing the
            // queue can run it.
            queue.Post([&] {
                std::lock_guard lock(mutex);
                ran.push_back(50);
                onMain.push_back(MainThread::IsMainThread());
            });
        }  // closing runs the last one
        MainThread::Clear();
        ASSERT_EQ(ran.size(), 51u);
        for (int i = 0; i <= 50; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
        for (bool main : onMain) EXPECT_EQ(main, mode == WorkQueue::Mode::MainThread);
    }
}

TEST(WorkQueueTest, WaitingIsBounded) {
    WorkQueue queue(WorkQueue::Mode::Thread);
    std::atomic<bool> release{false};
    queue.Post([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(queue.WaitIdle(0.05));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The job under way still counts as pending until it returns.
    EXPECT_EQ(queue.Pending(), 1u);
    release = true;
    // The flag is declared after the queue and destroyed before it, so the job must be done with
    // it by here.
    EXPECT_TRUE(queue.WaitIdle(5.0));
}

}  // namespace
}  // namespace engine
