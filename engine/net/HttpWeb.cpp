// HTTP in a page goes through the browser's fetch: asynchronous only (a page cannot wait for the
// network), with the same size cap and total timeout. Redirects and TLS are the browser's.
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/net/Http.h"

namespace engine {
namespace {

// Raised in Start and lowered in Finish, once per request. A refused URL is not counted.
std::size_t inFlight = 0;

// Owned by the running fetch through its userData: Start releases it there and Finish takes it
// back and deletes it.
struct Request {
    HttpOptions options;
    std::string url;
    std::function<void(HttpResult)> deliver;
    bool tooLarge = false;
};

std::string ContentType(emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    // The reported length leaves out the terminating NUL, hence the extra byte.
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    // Header names come in any case. The search runs on a lowered copy of equal length, so the
    // position found also fits the original, whose value keeps its case: "Content-Type: Text/HTML"
    // gives "Text/HTML".
    std::string lower = headers;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("content-type:");
    if (at == std::string::npos) return {};
    std::size_t from = at + std::strlen("content-type:");
    while (from < headers.size() && headers[from] == ' ') ++from;
    const std::size_t end = headers.find_first_of("\r\n", from);
    return headers.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Turns a finished fetch into the one answer of its request. Taking the request out of userData
// makes a second call for the same fetch return early, so the count drops once and the callback is
// posted once.
void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
    fetch->userData = nullptr;
    if (!request) return;
    --inFlight;
    HttpResult result;
    // A status of -1 is stored as 65535 in the unsigned short; it is reported as 0, meaning no
    // HTTP response.
    result.status = fetch->status == static_cast<unsigned short>(-1) ? 0 : fetch->status;
    if (fetch->readyState >= 2) result.contentType = ContentType(fetch);
    // Checked again here, since a body may complete without a progress event that showed it over
    // the cap.
    if (request->tooLarge || fetch->numBytes > request->options.maxBytes) {
        result.error =
            "response larger than " + std::to_string(request->options.maxBytes) + " bytes";
    } else if (!succeeded && result.status == 0) {
        result.error = fetch->statusText[0] ? std::string(fetch->statusText)
                                            : std::string("the request failed or timed out");
    } else if (result.status < 200 || result.status >= 300) {
        result.error = "HTTP " + std::to_string(result.status);
    } else {
        result.ok = true;
        // Copied now, because the fetch's buffer is freed when the caller closes it.
        result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    // The callback runs at the next drain of the main-thread queue, as on other platforms.
    MainThread::Post(
        [deliver = std::move(request->deliver), result = std::move(result)] { deliver(result); });
}

void OnSuccess(emscripten_fetch_t* fetch) {
    // Finish reads the status, headers and data, so it must come before the close.
    Finish(fetch, true);
    emscripten_fetch_close(fetch);
}

void OnError(emscripten_fetch_t* fetch) {
    // Read before Finish, which deletes the request.
    const bool closing = fetch->userData && static_cast<Request*>(fetch->userData)->tooLarge;
    Finish(fetch, false);
    // A transfer stopped for its size is being closed already.
    if (!closing) emscripten_fetch_close(fetch);
}

// Stops a transfer once its declared size or the bytes received pass the cap. With the default cap
// of 4194304, a declared 5000000 ends it at the first event; totalBytes is 0 when the server gives
// no length, and then the received bytes decide.
void OnProgress(emscripten_fetch_t* fetch) {
    auto* request = static_cast<Request*>(fetch->userData);
    if (!request || request->tooLarge) return;
    const std::size_t cap = request->options.maxBytes;
    if (fetch->totalBytes > cap || fetch->dataOffset + fetch->numBytes > cap) {
        // Set before the close, because OnError runs inside it and uses the mark to report the
        // size and to skip a second close. The request is deleted by then, so nothing may use it
        // afterwards.
        request->tooLarge = true;
        emscripten_fetch_close(fetch);  // calls OnError at once
    }
}

// Both a refused URL and a finished fetch answer through the main-thread queue, so `deliver` never
// runs before Start returns.
void Start(std::string url, const HttpOptions& options, std::function<void(HttpResult)> deliver) {
    if (!Http::IsWebUrl(url)) {
        HttpResult refused;
        refused.error = "only http and https URLs are fetched: " + url;
        MainThread::Post([deliver = std::move(deliver), refused] { deliver(refused); });
        return;
    }
    auto request = std::make_unique<Request>();
    request->options = options;
    request->url = std::move(url);
    request->deliver = std::move(deliver);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Makes the whole body available in fetch->data, which Finish reads on success.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.totalTimeoutMs);
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = request.get();
    // A separate copy stays valid through the call below even if the request, and the url in it,
    // is deleted before that call returns.
    const std::string target = request->url;
    // Count and ownership are handed over before the fetch starts, so a callback that came from
    // within the call would find both in place.
    ++inFlight;
    request.release();
    emscripten_fetch(&attr, target.c_str());
}

HttpBytesResult ToBytes(const HttpResult& text) {
    HttpBytesResult bytes;
    bytes.ok = text.ok;
    bytes.status = text.status;
    bytes.contentType = text.contentType;
    bytes.error = text.error;
    bytes.bytes.assign(text.body.begin(), text.body.end());
    return bytes;
}

// Wraps either kind of callback in the single form Start stores, converting to bytes when the
// callback does not accept an HttpResult. The owner is tested when the answer is delivered, so its
// expiry drops the callback but does not cancel the download. `done` must not be empty; the
// callers check that.
template <typename Callback>
std::function<void(HttpResult)> Owned(bool hasOwner, LifeToken owner, Callback done) {
    return [hasOwner, owner = std::move(owner), done = std::move(done)](HttpResult result) {
        if (hasOwner && owner.expired()) return;
        if constexpr (std::is_invocable_v<Callback, const HttpResult&>)
            done(result);
        else
            done(ToBytes(result));
    };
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

// Fails at once without touching the network: ok stays false and the status 0.
HttpResult Http::GetTextNow(const std::string& url, const HttpOptions&) {
    HttpResult result;
    result.error = "a page cannot wait for the network (" + url + "); ask asynchronously";
    return result;
}

HttpBytesResult Http::GetBytesNow(const std::string& url, const HttpOptions& options) {
    return ToBytes(GetTextNow(url, options));
}

void Http::GetText(const std::string& url, TextCallback done, const HttpOptions& options) {
    if (done) Start(url, options, Owned(false, {}, std::move(done)));
}

void Http::GetText(LifeToken owner, const std::string& url, TextCallback done,
                   const HttpOptions& options) {
    if (done) Start(url, options, Owned(true, std::move(owner), std::move(done)));
}

void Http::GetBytes(const std::string& url, BytesCallback done, const HttpOptions& options) {
    if (done) Start(url, options, Owned(false, {}, std::move(done)));
}

void Http::GetBytes(LifeToken owner, const std::string& url, BytesCallback done,
                    const HttpOptions& options) {
    if (done) Start(url, options, Owned(true, std::move(owner), std::move(done)));
}

void Http::StopAll() {
    // The browser's fetches end with the page; no thread of ours runs one.
}

std::size_t Http::InFlight() {
    return inFlight;
}

// Returns at once whatever the timeout, since waiting here would block the browser events that
// lower the count. Callers have to ask again in a later frame.
bool Http::WaitIdle(long) {
    return inFlight == 0;
}

}  // namespace engine
