/*
 * Checks web requests against a small server on the same machine, with no outside network. A
 * request runs in the background and its result is queued for the main thread, where a drain calls
 * the callback; the tests look at both halves apart by using Http::WaitIdle for the transfer and
 * DrainUntil or MainThread::Drain for the delivery. The fixture's routes each stand for one
 * situation, such as a late answer, an endless-looking stream or a chain of redirects. Http and
 * MainThread are shared by the whole program, so the fixture empties them around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/Http.h"
#include "support/LoopbackServer.h"
#include "support/MainThreadPump.h"

namespace engine {
namespace {

using testing_support::DrainUntil;
using testing_support::LoopbackServer;

// Owns the server and the state its handlers share with the test. The handlers run on the server's
// threads, so the counter is atomic and the release flag is kept under a mutex.
class HttpTest : public ::testing::Test {
  protected:
    // Makes the test's own thread the main one and drops what an earlier test left queued. The
    // routes are registered before the server starts to answer.
    void SetUp() override {
        MainThread::SetMainThread();
        MainThread::Clear();
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "text/plain");
        });
        // No length announced: the cap must stop the transfer while it arrives.
        server.server.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
            // The provider is called again for each chunk of 64 KiB and ends the stream on call
            // 201, so a client that did not stop it would receive 200 chunks, about 13 MB.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (++chunksSent > 200) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(slowMutex);
            // Holds the answer back for 3 seconds or until TearDown lets it go. The condition is
            // tested before waiting too, so a release that came first is not missed.
            slowRelease.wait_for(lock, std::chrono::seconds(3), [this] { return released; });
            res.set_content("late", "text/plain");
        });
        // Each hop sends the client to the next lower number and 0 answers: /hop/3 takes three
        // redirects, /hop/4 would take four.
        server.server.Get(R"(/hop/(\d+))",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              const int n = std::stoi(req.matches[1]);
                              if (n == 0) {
                                  res.set_content("arrived", "text/plain");
                              } else {
                                  res.set_redirect(server.Url("/hop/" + std::to_string(n - 1)));
                              }
                          });
        server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the text holds a zero byte, at which a plain literal
            // would be cut after 4 of its 7 bytes.
            res.set_content(std::string("\x89PNG\0\x01\x02", 7), "image/png");
        });
        ASSERT_TRUE(server.Start());
    }

    // The order matters: the slow handler is let go first, then the transfers are waited for, and
    // only then is the server stopped, so it does not have to sit out a held answer.
    void TearDown() override {
        {
            std::lock_guard lock(slowMutex);
            released = true;
        }
        slowRelease.notify_all();
        EXPECT_TRUE(Http::WaitIdle(10000));
        server.Stop();
        // Undelivered callbacks may refer to locals of the test that has just ended, so they are
        // dropped and not left for the next drain.
        MainThread::Clear();
    }

    // Runs one text GET and waits for its delivery on the main thread.
    HttpResult Get(const std::string& url, const HttpOptions& options = {}) {
        std::optional<HttpResult> got;
        std::thread::id ranOn;
        Http::GetText(
            url,
            [&](const HttpResult& result) {
                got = result;
                ranOn = std::this_thread::get_id();
            },
            options);
        // The wait itself drains the queue, so the callback runs on this thread, inside this call,
        // while the locals it refers to still exist.
        EXPECT_TRUE(DrainUntil([&] { return got.has_value(); }, 10.0)) << url;
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        // After a timeout this is an empty result, so the caller's checks go on and report instead
        // of reading an empty optional.
        return got.value_or(HttpResult{});
    }

    LoopbackServer server;
    std::atomic<int> chunksSent = 0;
    std::mutex slowMutex;
    std::condition_variable slowRelease;
    bool released = false;
};

// Quitting during a download: StopAll aborts the transfer and joins its thread while the program
// still runs (the exit handlers then find no transfer inside the TLS library), and a request made
// after it fails at once. In a child process, as the worker stays stopped.
TEST_F(HttpTest, StopAllEndsTheDownloadsUnderWay) {
    // In this style the child starts the test program afresh and runs just this test, which avoids
    // forking a process that already has threads. The child's exit code tells what went wrong: 2
    // for a transfer still under way after StopAll, 3 for a later request that was not refused
    // with the expected reason.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool answered = false;
            Http::GetText(server.Url("/slow"), [&](const HttpResult&) { answered = true; });
            Http::StopAll();
            if (Http::InFlight() != 0) std::_Exit(2);
            std::optional<HttpResult> later;
            Http::GetText(server.Url("/hello"), [&](const HttpResult& r) { later = r; });
            MainThread::Drain();
            if (!later || later->ok || later->error != "the network is shutting down")
                std::_Exit(3);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HttpTest, TextArrivesOnTheMainThreadOnlyAtADrain) {
    bool called = false;
    Http::GetText(server.Url("/hello"), [&](const HttpResult&) { called = true; });
    // Waits for the transfer only and does not drain, so the answer has arrived but is still
    // queued.
    ASSERT_TRUE(Http::WaitIdle(5000));
    EXPECT_FALSE(called) << "delivered before the main thread drained its queue";

    // Draining for this answer also delivers the first one, whose flag is still in scope.
    const HttpResult result = Get(server.Url("/hello"));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello world");
    EXPECT_EQ(result.contentType, "text/plain");
}

// Covers an error status, the two limits, redirects and unsuitable addresses. Whatever goes wrong,
// the callback still comes, with ok false, an empty body and a reason.
TEST_F(HttpTest, FailuresAreResultsWithAReason) {
    HttpOptions small;
    small.maxBytes = 1000;
    HttpOptions hurried;
    // Well under the 3 seconds for which /slow holds its answer, so the limit ends the request and
    // not the server.
    hurried.totalTimeoutMs = 300;
    struct Case {
        std::string url;
        HttpOptions options;
        std::string reason;
    };
    // The redirect to a file and the plain file address fail with different reasons: the latter is
    // refused for its scheme at the start, the former when the transfer tries to follow it.
    const Case cases[] = {
        {server.Url("/missing"), {}, "HTTP 404"},
        {server.Url("/big"), small, "larger than 1000"},
        {server.Url("/slow"), hurried, "timed out"},
        {server.Url("/hop/4"), {}, "Maximum (3) redirects"},
        {server.Url("/to-file"), {}, "Protocol \"file\" not supported"},
        {"ftp://127.0.0.1/file", {}, "only http and https"},
        {"file:///etc/hostname", {}, "only http and https"},
        {"127.0.0.1/hello", {}, "only http and https"},
    };
    for (const auto& c : cases) {
        const HttpResult result = Get(c.url, c.options);
        EXPECT_FALSE(result.ok) << c.url;
        EXPECT_TRUE(result.body.empty()) << c.url;
        EXPECT_NE(result.error.find(c.reason), std::string::npos)
            << c.url << " gave: " << result.error;
    }
}

TEST_F(HttpTest, SizeCapAbortsAStreamWhileItArrives) {
    HttpOptions options;
    // 102400 bytes hold one chunk of 65536 but not two, so the cap is passed early in the stream.
    options.maxBytes = 100 * 1024;
    const HttpResult result = Get(server.Url("/stream"), options);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("larger than"), std::string::npos) << result.error;
    // The server may send some chunks ahead before it notices the broken connection, so only the
    // full number is ruled out.
    EXPECT_LT(chunksSent.load(), 200) << "the whole stream was received before refusing it";
}

TEST_F(HttpTest, FollowsAtMostThreeRedirects) {
    const HttpResult result = Get(server.Url("/hop/3"));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "arrived");
}

TEST_F(HttpTest, BytesKeepEveryByte) {
    std::optional<HttpBytesResult> got;
    Http::GetBytes(server.Url("/binary"), [&](const HttpBytesResult& result) { got = result; });
    ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    // The zero byte in the middle must not end the data, and the first byte, which is no valid
    // text by itself, must come through unchanged.
    EXPECT_EQ(got->bytes, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 2}));
    EXPECT_EQ(got->contentType, "image/png");
}

TEST_F(HttpTest, CallbackOfAGoneOwnerIsDropped) {
    auto owner = std::make_shared<int>(1);
    auto kept = std::make_shared<int>(2);
    bool droppedRan = false;
    bool keptRan = false;
    Http::GetText(LifeToken(owner), server.Url("/hello"),
                  [&](const HttpResult&) { droppedRan = true; });
    Http::GetBytes(LifeToken(kept), server.Url("/binary"),
                   [&](const HttpBytesResult&) { keptRan = true; });
    ASSERT_TRUE(Http::WaitIdle(5000));
    // The owner goes after the transfer has ended but before the drain, so its life has to be
    // tested at delivery, not only when the request is made.
    owner.reset();
    EXPECT_TRUE(DrainUntil([&] { return keptRan; }));
    // A last drain, in case the dropped callback was queued behind the kept one.
    MainThread::Drain();
    EXPECT_FALSE(droppedRan);
}

TEST_F(HttpTest, ClosedPortIsAnError) {
    LoopbackServer closed;
    ASSERT_TRUE(closed.Start());
    // The address is taken while the server runs; once it is stopped, nothing listens on that
    // port.
    const std::string url = closed.Url("/hello");
    closed.Stop();
    const HttpResult result = Get(url);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

// The scheme may be in capitals, something must follow it, and it must stand at the very start,
// not further along in a path.
TEST(HttpUrlTest, OnlyAbsoluteWebUrls) {
    EXPECT_TRUE(Http::IsWebUrl("http://a"));
    EXPECT_TRUE(Http::IsWebUrl("HTTPS://a/b"));
    EXPECT_FALSE(Http::IsWebUrl("https://"));
    EXPECT_FALSE(Http::IsWebUrl("ftp://a"));
    EXPECT_FALSE(Http::IsWebUrl("/tmp/http://a"));
    EXPECT_FALSE(Http::IsWebUrl(""));
}

}  // namespace
}  // namespace engine
