#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

/// Limits of one GET request.
struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    /// The transfer is aborted as soon as more than this many bytes of body have arrived.
    std::size_t maxBytes = 4 * 1024 * 1024;
    long maxRedirects = 3;
};

/// Outcome of a text GET. `ok` only for a completed transfer with a 2xx status.
struct HttpResult {
    bool ok = false;
    long status = 0;
    std::string contentType;
    std::string body;
    /// Why it failed, empty when ok (curl's error text, "HTTP 404", "response larger than ...").
    std::string error;
};

/// Outcome of a binary GET (pictures).
struct HttpBytesResult {
    bool ok = false;
    long status = 0;
    std::string contentType;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

/// GET over http and https only (redirects too), TLS verified, with timeouts and a size cap.
/// The asynchronous calls run on a worker thread and deliver on the main thread.
class Http {
  public:
    using TextCallback = std::function<void(const HttpResult&)>;
    using BytesCallback = std::function<void(const HttpBytesResult&)>;

    /// Fetches `url` as text on a worker; `done` runs on the main thread at a later drain.
    static void GetText(const std::string& url, TextCallback done, const HttpOptions& options = {});
    /// As GetText, but `done` is dropped when `owner` has expired by the time it would run.
    static void GetText(LifeToken owner, const std::string& url, TextCallback done,
                        const HttpOptions& options = {});
    /// Fetches `url` as bytes on a worker; `done` runs on the main thread at a later drain.
    static void GetBytes(const std::string& url, BytesCallback done,
                         const HttpOptions& options = {});
    /// As GetBytes, with an owner whose expiry drops the callback.
    static void GetBytes(LifeToken owner, const std::string& url, BytesCallback done,
                         const HttpOptions& options = {});

    /// Fetches `url` as text on the calling thread (for services that already run on a worker).
    static HttpResult GetTextNow(const std::string& url, const HttpOptions& options = {});
    /// Fetches `url` as bytes on the calling thread.
    static HttpBytesResult GetBytesNow(const std::string& url, const HttpOptions& options = {});

    /// True for an absolute http:// or https:// URL (scheme compared without case).
    static bool IsWebUrl(const std::string& url);

    /// Ends every asynchronous download: running transfers are aborted at their next progress
    /// check and their threads joined, and later requests fail at once. Programs call it before
    /// they return from main, so no transfer is still inside the TLS library while the exit
    /// handlers tear it down.
    static void StopAll();

    /// Number of asynchronous requests still running.
    static std::size_t InFlight();
    /// Waits until no asynchronous request runs or `timeoutMs` has passed; true when idle.
    static bool WaitIdle(long timeoutMs);
};

}  // namespace engine
