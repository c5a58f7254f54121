/*
 * Keeps two JSON objects, the fetched one and the active one, each with a time stamp: loading
 * fills the first, Activate copies it over the second, and the getters read just the second.
 * Requests run as jobs on a worker and hand their answers to the main thread through Deliver. One
 * mutex guards the shared state; callbacks run without it, so they may call back in. Configure
 * swaps the worker and raises the generation number. Jobs compare it before they change state, and
 * queued answers before they run, so results from an earlier configuration are dropped.
 */
#include "engine/services/RemoteConfig.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/JsonGuard.h"
#include "engine/reflect/Reflect.h"
#include "engine/storage/AtomicFile.h"

// Repeats the enumerators of the header's enum; a new one has to be added in both places.
KEYHOLE_ENUM(engine::RemoteConfigUpdateError, None, StreamError, MessageInvalid, NotFetched,
             Unavailable)

namespace engine {
namespace {

// Wall-clock time, because the stamps are stored in the cache file and compared in later runs. It
// can jump backwards, which Fetch and Announce allow for.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Collects added, altered and removed keys in a set, so the result is sorted and free of
// duplicates. From {"a":1,"b":2,"d":5} to {"a":1,"b":3,"c":4} it gives b, c and d.
std::vector<std::string> ChangedKeys(const nlohmann::json& before, const nlohmann::json& after) {
    std::set<std::string> keys;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()) || before.at(it.key()) != it.value()) keys.insert(it.key());
    }
    // The first loop sees just the keys of `after`; removed ones turn up here.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key())) keys.insert(it.key());
    }
    return {keys.begin(), keys.end()};
}

}  // namespace

std::string_view RemoteConfigUpdateErrorName(RemoteConfigUpdateError error) {
    return EnumName(error, "None");
}

RemoteConfig::RemoteConfig() = default;

// The worker stops first because its jobs use `this` and still build tokens from `alive`.
// Releasing `alive` then expires the answers waiting in the main-thread queue.
RemoteConfig::~RemoteConfig() {
    worker->Stop();
    alive.reset();
}

RemoteConfig& RemoteConfig::Default() {
    static RemoteConfig instance;
    return instance;
}

// Everything is reset under one lock, so no other thread sees new settings with old values.
// `nextListenerId` is left alone: an id from before the call can't match a listener added after
// it.
void RemoteConfig::Configure(const RemoteConfigSettings& newSettings) {
    std::unique_ptr<ServiceWorker> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(worker);
        worker = std::make_unique<ServiceWorker>();
        // From here on, jobs of the old worker and answers already queued find a different number
        // and give up.
        ++generation;
        settings = newSettings;
        listeners.clear();
        polling = false;
        pollFailed = false;
        lastAnnounced = nullptr;
        fetched = nlohmann::json::object();
        fetchedTimeMs = 0;
        active = nlohmann::json::object();
        activeTimeMs = 0;
        info = {};
        // Runs after the resets, so a missing or rejected cache file leaves the empty state in
        // place.
        LoadCacheLocked();
    }
    // Outside the lock: running jobs take it before they notice the stop.
    old->Stop();
}

RemoteConfigSettings RemoteConfig::Settings() const {
    std::lock_guard lock(mutex);
    return settings;
}

void RemoteConfig::SetReadiness(ServiceReadiness readiness) {
    std::lock_guard lock(mutex);
    settings.readiness = readiness;
}

// Queues `fn` for the main thread. The owner and the generation are tested when the entry runs,
// not when it is posted, so an owner that dies or a Configure that happens in between still
// cancels it. Deliver doesn't take the mutex itself, which lets callers hold it.
void RemoteConfig::Deliver(std::uint64_t forGeneration, std::optional<LifeToken> owner,
                           std::function<void()> fn) {
    MainThread::Post(LifeToken(alive),
                     [this, forGeneration, owner = std::move(owner), fn = std::move(fn)] {
                         if (owner && owner->expired()) return;
                         {
                             // The lock ends before `fn` runs; the mutex isn't recursive, and a
                             // callback that calls GetValue or Activate would otherwise deadlock.
                             std::lock_guard lock(mutex);
                             if (forGeneration != generation) return;
                         }
                         fn();
                     });
}

void RemoteConfig::CheckReadiness(ReadinessCallback done, std::optional<LifeToken> owner) {
    if (!done) return;
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    // Copies for the refusal path: the originals are moved into the job, even if that job never
    // starts.
    const auto refused = done;
    const auto refusedOwner = owner;
    if (on->RunAfter(settings.delaySeconds,
                     [this, forGeneration, done = std::move(done), owner = std::move(owner)] {
                         ServiceReadiness status = ServiceReadiness::UnavailableOther;
                         {
                             // Read after the delay, so a SetReadiness made while the request was
                             // pending decides the answer.
                             std::lock_guard lock(mutex);
                             status = settings.readiness;
                         }
                         Deliver(forGeneration, owner, [done, status] { done(status); });
                     }) ||
        on->Stopping())
        return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    Deliver(forGeneration, refusedOwner,
            [refused] { refused(ServiceReadiness::UnavailableOther); });
}

// The interval is read in its own scope because the overload called next locks the same mutex.
void RemoteConfig::Fetch(FetchCallback done, std::optional<LifeToken> owner) {
    double interval = 0;
    {
        std::lock_guard lock(mutex);
        interval = settings.minimumFetchIntervalSeconds;
    }
    Fetch(interval, std::move(done), std::move(owner));
}

// Answers from the cache if the last fetch is recent enough, otherwise loads the document and
// stores it as fetched. The active values don't change until Activate. An empty `done` still does
// the work, just without an answer.
void RemoteConfig::Fetch(double cacheExpirationSeconds, FetchCallback done,
                         std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const auto refused = done;
    const auto refusedOwner = owner;
    // The job works on this snapshot, so changing the readiness after the call doesn't affect a
    // fetch already requested.
    const RemoteConfigSettings from = settings;
    const bool started =
        on->RunAfter(from.delaySeconds, [this, on, forGeneration, cacheExpirationSeconds, from,
                                         done = std::move(done), owner = std::move(owner)] {
            auto answer = [this, forGeneration, done,
                           owner](const RemoteConfigFetchResult& result) {
                if (done) Deliver(forGeneration, owner, [done, result] { done(result); });
            };
            RemoteConfigFetchResult result;
            if (from.readiness != ServiceReadiness::Available) {
                result.error = "remote configuration is unavailable: " +
                               std::string(ServiceReadinessName(from.readiness));
                answer(result);
                return;
            }
            {
                std::lock_guard lock(mutex);
                // No answer is queued here, since Deliver would drop it for the same reason.
                if (forGeneration != generation) return;
                const double age = static_cast<double>(NowMs() - fetchedTimeMs) / 1000.0;
                // A time of 0 means nothing was fetched yet, and a negative age means the clock
                // was set back; both go to the source. A fetch 3,600,000 ms ago has age 3600 s,
                // which is below the default 43200 s, so the cache answers. With an expiration of
                // 0 the last test can't hold.
                if (fetchedTimeMs > 0 && age >= 0 && age < cacheExpirationSeconds) {
                    result.ok = true;
                    result.fromCache = true;
                }
            }
            if (result.ok) {
                answer(result);
                return;
            }
            LoadDocument(from, on,
                         [this, forGeneration, answer](bool loaded, nlohmann::json document,
                                                       std::string error) {
                             RemoteConfigFetchResult result;
                             {
                                 std::lock_guard lock(mutex);
                                 // Checked again because loading ran without the lock, and
                                 // Configure may have come in meanwhile.
                                 if (forGeneration != generation) return;
                                 if (loaded) {
                                     fetched = std::move(document);
                                     fetchedTimeMs = NowMs();
                                     info.fetchTimeMs = fetchedTimeMs;
                                     info.lastFetchOk = true;
                                     info.lastError.clear();
                                     SaveCacheLocked();
                                     result.ok = true;
                                 } else {
                                     // `fetched` and both times keep their values, so a failed
                                     // attempt doesn't lose an earlier document that is still
                                     // waiting for activation.
                                     info.lastFetchOk = false;
                                     info.lastError = error;
                                     result.error = error;
                                 }
                             }
                             answer(result);
                         });
        });
    if (started || on->Stopping() || !refused) return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    RemoteConfigFetchResult result;
    result.error = "remote configuration could not start a thread";
    Deliver(forGeneration, refusedOwner, [refused, result] { refused(result); });
}

// Copies the fetched document over the active one if its stamp is newer. Being queued on the
// worker like a fetch, it sees what is fetched when the job runs, not when the call was made.
void RemoteConfig::Activate(ActivateCallback done, std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const auto refused = done;
    const auto refusedOwner = owner;
    const bool started =
        on->RunAfter(settings.delaySeconds,
                     [this, forGeneration, done = std::move(done), owner = std::move(owner)] {
                         bool activated = false;
                         {
                             std::lock_guard lock(mutex);
                             if (forGeneration != generation) return;
                             // Decided by time and not by content. With fetched at 2000 and active
                             // at 1000 the copy is made and both become 2000; a second Activate
                             // then finds them equal and reports false.
                             if (fetchedTimeMs > activeTimeMs) {
                                 active = fetched;
                                 activeTimeMs = fetchedTimeMs;
                                 SaveCacheLocked();
                                 activated = true;
                             }
                         }
                         if (done)
                             Deliver(forGeneration, owner, [done, activated] { done(activated); });
                     });
    if (started || on->Stopping() || !refused) return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    Deliver(forGeneration, refusedOwner, [refused] { refused(false); });
}

// Returns an object built from the entry found under the lock, or a default one when the key isn't
// active. The typed getters below go through here, so a fetched but not yet activated value is
// invisible to them too.
RemoteConfigValue RemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex);
    auto it = active.find(key);
    if (it == active.end()) return {};
    return RemoteConfigValue(*it);
}

std::optional<bool> RemoteConfig::GetBoolean(const std::string& key) const {
    return GetValue(key).AsBoolean();
}

std::optional<double> RemoteConfig::GetDouble(const std::string& key) const {
    return GetValue(key).AsDouble();
}

std::optional<std::int64_t> RemoteConfig::GetLong(const std::string& key) const {
    return GetValue(key).AsLong();
}

std::optional<std::string> RemoteConfig::GetString(const std::string& key) const {
    return GetValue(key).AsString();
}

// nlohmann::json keeps object keys in a sorted map by default, which gives the order the header
// promises.
std::vector<std::string> RemoteConfig::Keys() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> keys;
    for (auto it = active.begin(); it != active.end(); ++it) keys.push_back(it.key());
    return keys;
}

RemoteConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(mutex);
    return info;
}

// Ids start at 1, so 0 can stand for "not registered" when the callback is empty.
int RemoteConfig::AddUpdateListener(UpdateCallback listener, std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    if (!listener) return 0;
    const int id = nextListenerId++;
    listeners[id] = Listener{std::move(listener), std::move(owner)};
    StartPollLocked();
    return id;
}

// A running poll isn't stopped here; its next round finds the map empty and ends itself.
void RemoteConfig::RemoveUpdateListener(int id) {
    std::lock_guard lock(mutex);
    listeners.erase(id);
}

void RemoteConfig::NotifyServerUpdate() {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    // Passing false marks the check as not coming from the poll, so Announce doesn't suppress a
    // repeated failure or a document it has already announced.
    on->RunAfter(settings.delaySeconds,
                 [this, on, forGeneration] { CheckForUpdate(forGeneration, on, false); });
}

// The caller holds the mutex, as for the other methods ending in Locked. `polling` keeps a second
// listener from starting a second loop.
void RemoteConfig::StartPollLocked() {
    if (polling || settings.realtimePollSeconds <= 0) return;
    polling = true;
    // The job keeps its own worker pointer, because `worker` may already name the replacement by
    // the time it runs.
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const double every = settings.realtimePollSeconds;
    const bool started = on->Run([this, on, forGeneration, every] {
        on->Every(every, [this, on, forGeneration] {
            {
                std::lock_guard lock(mutex);
                // Returning false ends the loop. `polling` isn't touched here, as it now belongs
                // to the new configuration.
                if (forGeneration != generation) return false;
                // The empty test and the flag change share one lock: a listener added at this
                // moment is either seen by this round or finds `polling` false and starts a new
                // loop.
                if (listeners.empty()) {
                    polling = false;
                    return false;
                }
            }
            CheckForUpdate(forGeneration, on, true);
            return true;
        });
    });
    // Without a thread the next listener tries again.
    if (!started) polling = false;
}

// Loads the document without regard to the cache age and passes the outcome to Announce. Settings
// are read as the check runs, so a changed readiness takes effect at the next poll round.
void RemoteConfig::CheckForUpdate(std::uint64_t forGeneration, ServiceWorker* on, bool fromPoll) {
    if (on->Stopping()) return;
    RemoteConfigSettings from;
    {
        std::lock_guard lock(mutex);
        from = settings;
    }
    if (from.readiness != ServiceReadiness::Available) {
        RemoteConfigUpdate update;
        update.error = RemoteConfigUpdateError::Unavailable;
        update.errorText = "remote configuration is unavailable: " +
                           std::string(ServiceReadinessName(from.readiness));
        Announce(forGeneration, fromPoll, std::move(update), {});
        return;
    }
    LoadDocument(
        from, on,
        [this, forGeneration, fromPoll](bool loaded, nlohmann::json document, std::string error) {
            RemoteConfigUpdate update;
            if (!loaded) {
                update.error = RemoteConfigUpdateError::NotFetched;
                update.errorText = std::move(error);
            }
            Announce(forGeneration, fromPoll, std::move(update), std::move(document));
        });
}

// Decides whether a check is worth telling, stores a changed document as fetched, and queues one
// delivery per listener. Errors leave the fetched document and `info` as they were.
void RemoteConfig::Announce(std::uint64_t forGeneration, bool fromPoll, RemoteConfigUpdate update,
                            nlohmann::json document) {
    std::vector<std::pair<int, Listener>> targets;
    {
        std::lock_guard lock(mutex);
        if (forGeneration != generation) return;
        if (update.error != RemoteConfigUpdateError::None) {
            // A poll reports a failure once, not every round, until the server answers again.
            if (fromPoll && pollFailed) return;
            pollFailed = fromPoll;
        } else {
            if (fromPoll) pollFailed = false;
            // Compared with the active values, not the fetched ones: a document that was fetched
            // but never activated still counts as a change.
            update.updatedKeys = ChangedKeys(active, document);
            if (update.updatedKeys.empty()) return;
            // Without this, a changed document that nobody activates would be announced again in
            // each poll round.
            if (fromPoll && document == lastAnnounced) return;
            lastAnnounced = document;
            // Like a real-time service, the announced template is fetched already; activating
            // it is the listener's choice.
            fetched = std::move(document);
            // Activate needs a stamp above the active one. If the active time is 5000 and the
            // clock was set back to 4000, this gives 5001, so the announced document can still be
            // activated.
            fetchedTimeMs = std::max(NowMs(), activeTimeMs + 1);
            info.fetchTimeMs = fetchedTimeMs;
            info.lastFetchOk = true;
            info.lastError.clear();
            SaveCacheLocked();
        }
        // The map is ordered by id, so deliveries are queued in registration order.
        targets.assign(listeners.begin(), listeners.end());
    }
    for (auto& [id, listener] : targets) {
        Deliver(forGeneration, listener.owner, [this, id = id, update] {
            UpdateCallback callback;
            {
                // The listener is looked up again at delivery, so one removed since the
                // announcement isn't called. The callback is copied out and run after the lock,
                // which lets it remove itself.
                std::lock_guard lock(mutex);
                auto it = listeners.find(id);
                if (it == listeners.end()) return;
                callback = it->second.callback;
            }
            callback(update);
        });
    }
}

// A source that isn't a web URL is read directly and `done` runs before this returns; a URL goes
// through the worker's Fetch, whose callback parses the body. Call it without the mutex, since the
// `done` functions passed in take it.
void RemoteConfig::LoadDocument(const RemoteConfigSettings& from, ServiceWorker* on, Loaded done) {
    const std::string& source = from.source;
    if (!Http::IsWebUrl(source)) {
        nlohmann::json document;
        std::string error;
        const bool loaded = ReadFileDocument(from, document, error);
        done(loaded, std::move(document), std::move(error));
        return;
    }
    HttpOptions options;
    // Seconds become whole milliseconds, at least 1 even for a zero or tiny setting. A timeout of
    // 10 s gives 10000 in total and 5000 for connecting; 3 s gives 3000 for both.
    options.totalTimeoutMs = std::max<long>(1, static_cast<long>(from.timeoutSeconds * 1000));
    options.connectTimeoutMs = std::min<long>(options.totalTimeoutMs, 5000);
    options.maxBytes = from.maxBytes;
    on->Fetch(source, options, [source, done = std::move(done)](const HttpResult& result) {
        nlohmann::json document;
        std::string error;
        if (!result.ok) {
            error = "could not fetch " + source + ": " + result.error;
            done(false, std::move(document), std::move(error));
            return;
        }
        const bool loaded = ParseDocument(result.body, source, document, error);
        done(loaded, std::move(document), std::move(error));
    });
}

bool RemoteConfig::ReadFileDocument(const RemoteConfigSettings& from, nlohmann::json& document,
                                    std::string& error) {
    const std::string& source = from.source;
    std::string text;
    if (source.empty()) {
        error = "no remote configuration source is set";
        return false;
    }
    // Web URLs were taken out by LoadDocument, so a scheme found here is one that can't be read.
    if (source.find("://") != std::string::npos) {
        error = "only a file path or an http(s) URL can be a source: " + source;
        return false;
    } else {
        std::error_code ec;
        const std::filesystem::path path(source);
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "no such file: " + source;
            return false;
        }
        // Checked before reading, so an oversized file isn't pulled into memory. `ec` is tested
        // first because the size means nothing after an error.
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size > from.maxBytes) {
            error = ec ? "cannot read " + source
                       : source + " is larger than " + std::to_string(from.maxBytes) + " bytes";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without end-of-file and is caught
        // here, instead of passing as empty text.
        if (!in.good() && !in.eof()) {
            error = "cannot read " + source;
            return false;
        }
        // The file may have grown between the size query and the read.
        if (text.size() > from.maxBytes) {
            error = source + " is larger than " + std::to_string(from.maxBytes) + " bytes";
            return false;
        }
    }
    return ParseDocument(text, source, document, error);
}

// On false, rely on the return value and `error`: `document` may already hold something that
// parsed but isn't an object.
bool RemoteConfig::ParseDocument(const std::string& text, const std::string& source,
                                 nlohmann::json& document, std::string& error) {
    if (const std::string problem = JsonGuard::Problem(text); !problem.empty()) {
        error = "the remote configuration is not JSON (" + problem + "): " + source;
        return false;
    }
    // The last argument turns exceptions off; bad text yields a discarded value, tested next.
    document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "the remote configuration is not JSON: " + source;
        return false;
    }
    // A text such as [1,2] is valid JSON but has no keys to look up.
    if (!document.is_object()) {
        error = "the remote configuration is not a JSON object: " + source;
        return false;
    }
    return true;
}

// Takes the cache file as a whole or not at all: both objects and both times must be valid before
// a member is assigned.
void RemoteConfig::LoadCacheLocked() {
    if (settings.cacheDir.empty()) return;
    const auto path = settings.cacheDir / kCacheFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto cache = JsonGuard::Problem(text).empty()
                           ? nlohmann::json::parse(text, nullptr, false)
                           : nlohmann::json();
    // Missing and non-integer entries become -1, which the check below rejects; 0 stays valid and
    // means "never fetched" or "never activated".
    auto number = [&](const char* key) -> std::int64_t {
        auto it = cache.find(key);
        return it != cache.end() && it->is_number_integer() ? it->get<std::int64_t>() : -1;
    };
    auto object = [&](const char* key) {
        auto it = cache.find(key);
        return it != cache.end() && it->is_object();
    };
    // The object test comes first, and the short circuit keeps the lookups off other kinds of
    // JSON. It also guarantees the keys that the const `cache[...]` reads below require.
    if (!cache.is_object() || !object("fetched") || !object("active") ||
        number("fetched_time_ms") < 0 || number("active_time_ms") < 0) {
        Log::Warning("Remote configuration cache is unreadable and was ignored: " + path.string());
        return;
    }
    fetched = cache["fetched"];
    fetchedTimeMs = number("fetched_time_ms");
    active = cache["active"];
    activeTimeMs = number("active_time_ms");
    info.fetchTimeMs = fetchedTimeMs;
    info.lastFetchOk = fetchedTimeMs > 0;
}

// Writes both documents and both times together, so a fetched document not yet activated survives
// a restart and can be activated then. A failed write is just logged; the values in memory stay in
// use.
void RemoteConfig::SaveCacheLocked() {
    if (settings.cacheDir.empty()) return;
    const nlohmann::json cache = {{"fetched", fetched},
                                  {"fetched_time_ms", fetchedTimeMs},
                                  {"active", active},
                                  {"active_time_ms", activeTimeMs}};
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(settings.cacheDir, ec);
    if (!AtomicFile::Write(settings.cacheDir / kCacheFileName, cache.dump(), error)) {
        Log::Warning("Remote configuration cache not saved: " + error);
    }
}

// Waits without the mutex, since the jobs it waits for need it to finish. Idle covers worker jobs;
// their answers may still sit in the main-thread queue.
bool RemoteConfig::WaitIdle(long timeoutMs) {
    ServiceWorker* on = nullptr;
    {
        std::lock_guard lock(mutex);
        on = worker.get();
    }
    return on->WaitIdle(timeoutMs);
}

}  // namespace engine
