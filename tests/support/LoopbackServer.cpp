/*
 * Runs an HTTP server on a background thread: Start binds, launches the thread and waits for it to
 * listen, and Stop ends the loop and joins.
 */
#include "support/LoopbackServer.h"

#include <chrono>

namespace testing_support {

LoopbackServer::LoopbackServer() {
    // Bounded: a stuck client never holds the test's server open for long.
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    server.set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

bool LoopbackServer::Start() {
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread = std::thread([this] { server.listen_after_bind(); });
    // Waits up to 200 x 5 ms, about one second, so a client cannot connect too early.
    for (int i = 0; i < 200 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return server.is_running();
}

void LoopbackServer::Stop() {
    // Makes Stop harmless before Start or when called twice.
    if (thread.joinable()) {
        server.stop();
        thread.join();
    }
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace testing_support
