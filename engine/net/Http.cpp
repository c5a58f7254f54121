/*
 * Runs blocking GETs through libcurl and offers them either on the calling thread or on worker
 * threads. Both routes end in Fetch, which checks the URL, performs the transfer and turns its
 * outcome into a result; RunAsync wraps the same work in a worker job and posts the answer to the
 * main-thread queue. The one shared state is the static ServiceWorker. Its stop flag is read
 * before a transfer starts and while it runs, so after StopAll the calls on the caller's own
 * thread are refused too.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "engine/net/ServiceWorker.h"

namespace engine {
namespace {

// Easy handles may be used from several threads only once the global setup is complete; call_once
// makes concurrent first callers wait for it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Worker threads of the asynchronous calls. Stopped at exit; a transfer still running then is
// aborted by its progress check, so the process never waits for a slow server.
ServiceWorker& TheWorkers() {
    // Built on first use; its destructor calls Stop(), which joins the threads at exit.
    static ServiceWorker workers;
    return workers;
}

bool Stopping() {
    return TheWorkers().Stopping();
}

// Lives on Fetch's stack and reaches OnData by pointer, which holds because curl_easy_perform
// returns only after its last callback.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

// A chunk is taken whole or not at all. With maxBytes 10 and 8 bytes held, a chunk of 2 fits
// exactly, while a chunk of 3 would make 11 and is refused.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (transfer->body.size() + n > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    transfer->body.append(data, n);
    return n;
}

// A nonzero return makes curl abort, which ends a transfer even when no data arrives.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return Stopping() ? 1 : 0;
}

HttpResult Fetch(const std::string& url, const HttpOptions& options) {
    HttpResult result;
    if (!Http::IsWebUrl(url)) {
        result.error = "only http and https URLs are fetched: " + url;
        return result;
    }
    if (Stopping()) {
        result.error = "the network is shutting down";
        return result;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not create a transfer";
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = options.maxBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // curl writes into this buffer during the transfer, so it must outlive the handle.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Without this, curl may use signals to time out name lookups, which does not work with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsWebUrl saw only the first URL; the target of a redirect is chosen by the server and is
    // limited here.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Refuses a response whose declared length is over the cap; OnData covers a body whose length
    // was not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default, and OnProgress would then never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "keyhole/" KEYHOLE_VERSION);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* type = nullptr;
    // The string belongs to the handle, so it is copied before the cleanup.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) {
        result.contentType = type;
    }
    curl_easy_cleanup(curl);

    // Size comes first: a refusal by OnData also returns an error code and would otherwise be
    // reported as a plain write error. A failed result keeps its status and content type but no
    // body, so a 404 gives "HTTP 404" and an empty body.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? std::string(errorText) : curl_easy_strerror(code);
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        result.body = std::move(transfer.body);
    }
    return result;
}

HttpBytesResult ToBytes(HttpResult text) {
    HttpBytesResult bytes;
    bytes.ok = text.ok;
    bytes.status = text.status;
    bytes.contentType = std::move(text.contentType);
    bytes.error = std::move(text.error);
    bytes.bytes.assign(text.body.begin(), text.body.end());
    return bytes;
}

// An empty callback means no fetch at all. Otherwise the answer goes through the queue even when
// no thread started, so `done` never runs inside the caller's own call.
template <typename Result, typename Callback, typename Fetcher>
void RunAsync(bool hasOwner, LifeToken owner, std::string url, Callback done, HttpOptions options,
              Fetcher fetch) {
    if (!done) return;
    auto post = [hasOwner, owner](std::function<void()> deliver) {
        if (hasOwner) {
            MainThread::Post(owner, std::move(deliver));
        } else {
            MainThread::Post(std::move(deliver));
        }
    };
    // Held by pointer because both the job and the failure path below need the callback, and
    // `done` has been moved from.
    auto shared = std::make_shared<Callback>(std::move(done));
    const bool started = TheWorkers().Run([=, url = std::move(url)]() mutable {
        auto result = std::make_shared<Result>(fetch(url, options));
        post([shared, result] { (*shared)(*result); });
    });
    if (started) return;
    // No thread for it: answered like any request that failed, at the next drain.
    auto result = std::make_shared<Result>();
    result->error = TheWorkers().Stopping() ? "the network is shutting down"
                                            : "could not start a thread for the request";
    post([shared, result] { (*shared)(*result); });
}

HttpBytesResult FetchBytes(const std::string& url, const HttpOptions& options) {
    return ToBytes(Fetch(url, options));
}

}  // namespace

bool Http::IsWebUrl(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

HttpResult Http::GetTextNow(const std::string& url, const HttpOptions& options) {
    return Fetch(url, options);
}

HttpBytesResult Http::GetBytesNow(const std::string& url, const HttpOptions& options) {
    return FetchBytes(url, options);
}

void Http::GetText(const std::string& url, TextCallback done, const HttpOptions& options) {
    // With hasOwner false, RunAsync takes the Post overload without an owner and the empty token
    // is not consulted.
    RunAsync<HttpResult>(false, {}, url, std::move(done), options, Fetch);
}

void Http::GetText(LifeToken owner, const std::string& url, TextCallback done,
                   const HttpOptions& options) {
    RunAsync<HttpResult>(true, std::move(owner), url, std::move(done), options, Fetch);
}

void Http::GetBytes(const std::string& url, BytesCallback done, const HttpOptions& options) {
    RunAsync<HttpBytesResult>(false, {}, url, std::move(done), options, FetchBytes);
}

void Http::GetBytes(LifeToken owner, const std::string& url, BytesCallback done,
                    const HttpOptions& options) {
    RunAsync<HttpBytesResult>(true, std::move(owner), url, std::move(done), options, FetchBytes);
}

// Blocks until the workers are joined, so it must not be called from one of their jobs.
void Http::StopAll() {
    TheWorkers().Stop();
}

std::size_t Http::InFlight() {
    return TheWorkers().Running();
}

// A job posts its answer before it stops counting as running, so true means the answers are
// queued; the callbacks still need a drain.
bool Http::WaitIdle(long timeoutMs) {
    return TheWorkers().WaitIdle(timeoutMs);
}

}  // namespace engine
