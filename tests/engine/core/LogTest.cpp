/*
 * Checks that captured log lines keep their level and frame, and that callbacks posted to the main
 * thread wait in a queue until Drain runs them and returns how many ran.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/MainThread.h"

namespace engine {

TEST(LogTest, CaptureKeepsLinesWithLevelAndFrame) {
    LogCapture capture;
    Log::SetFrame(7);
    Log::Info("hello");
    Log::Error("broken");
    // The captured line must still say frame 7, so the frame is stored when the line is logged.
    Log::SetFrame(0);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[1].frame, 7u);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(Log::Format(capture.Lines()[1]), "[7] E: broken");
}

TEST(MainThreadTest, CallbacksFromWorkersRunOnDrainOnTheMainThread) {
    MainThread::SetMainThread();
    MainThread::Clear();
    std::thread::id ranOn;
    std::thread worker([&] { MainThread::Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the callback is queued before Drain.
    worker.join();
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadTest, CallbackOfAGoneOwnerIsDropped) {
    MainThread::Clear();
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    MainThread::Post(owner, [&] { ++calls; });
    // Post must not keep the owner alive, or the callback would still run.
    owner.reset();
    EXPECT_EQ(MainThread::Drain(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST(MainThreadTest, PostsMadeWhileDrainingWaitForTheNextDrain) {
    MainThread::Clear();
    int calls = 0;
    MainThread::Post([&] {
        ++calls;
        MainThread::Post([&] { ++calls; });
    });
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(calls, 2);
}

}  // namespace engine
