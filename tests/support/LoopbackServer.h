#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace testing_support {

/// An HTTP server on 127.0.0.1 at a free port, for the length of one test. Add handlers through
/// `server` before Start(); the destructor stops it and joins its thread.
class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Binds a free port and serves on a thread; false when no port could be bound.
    bool Start();
    void Stop();
    int Port() const { return port; }
    /// "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path) const;

    httplib::Server server;

  private:
    std::thread thread;
    int port = -1;
};

}  // namespace testing_support
