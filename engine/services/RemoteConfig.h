#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/net/ServiceWorker.h"
#include "engine/services/RemoteConfigValue.h"
#include "engine/services/ServiceReadiness.h"

namespace engine {

/// How the simulated remote configuration back-end behaves.
struct RemoteConfigSettings {
    /// The remote document: a file path or an http(s) URL. Empty: every fetch fails.
    std::string source;
    /// What the readiness check answers; anything but Available also makes fetches fail.
    ServiceReadiness readiness = ServiceReadiness::Available;
    /// Seconds each answer takes, as a mobile service's round trip would.
    double delaySeconds = 0.2;
    /// Whole-request limit for a URL source (connecting is limited to the smaller of this and 5 s).
    double timeoutSeconds = 10.0;
    /// A larger document is refused.
    std::size_t maxBytes = 1024 * 1024;
    /// The default cache policy: a fetch younger than this is answered from the cache.
    double minimumFetchIntervalSeconds = 12 * 3600.0;
    /// Where the fetched and activated values are kept between runs. Empty: nothing is kept.
    std::filesystem::path cacheDir;
    /// When above zero, the server is asked this often for a changed document while an update
    /// listener is registered. Otherwise updates are announced only by NotifyServerUpdate().
    double realtimePollSeconds = 0.0;
};

/// Outcome of a fetch.
struct RemoteConfigFetchResult {
    bool ok = false;
    /// True when the default cache policy answered from the cache without asking the server.
    bool fromCache = false;
    std::string error;
};

/// What the service knows about its last fetch.
struct RemoteConfigInfo {
    /// Milliseconds since the epoch of the last successful fetch; 0 when there was none.
    std::int64_t fetchTimeMs = 0;
    bool lastFetchOk = false;
    std::string lastError;
};

/// Error of the real-time update notification.
enum class RemoteConfigUpdateError { None, StreamError, MessageInvalid, NotFetched, Unavailable };

/// The error's name, e.g. "NotFetched".
std::string_view RemoteConfigUpdateErrorName(RemoteConfigUpdateError error);

/// The real-time notification: the keys that differ from the activated values, or an error.
struct RemoteConfigUpdate {
    std::vector<std::string> updatedKeys;
    RemoteConfigUpdateError error = RemoteConfigUpdateError::None;
    std::string errorText;
};

/// Simulated remote configuration service with the call shapes of a mobile one. Values come
/// from a JSON object document; every answer is produced on a worker thread and delivered through
/// the main-thread queue. A call may name an owner: its callback is dropped once the owner is gone.
class RemoteConfig {
  public:
    using ReadinessCallback = std::function<void(ServiceReadiness)>;
    using FetchCallback = std::function<void(const RemoteConfigFetchResult&)>;
    using ActivateCallback = std::function<void(bool activated)>;
    using UpdateCallback = std::function<void(const RemoteConfigUpdate&)>;

    RemoteConfig();
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// The process's one instance, as the game reaches it.
    static RemoteConfig& Default();

    /// Replaces the settings: waits for running work to end, drops undelivered answers and
    /// listeners, and loads the values kept in the cache folder.
    void Configure(const RemoteConfigSettings& settings);
    RemoteConfigSettings Settings() const;
    /// Changes what the readiness check answers from now on.
    void SetReadiness(ServiceReadiness readiness);

    /// Asks whether the service can be used; `done` gets the status.
    void CheckReadiness(ReadinessCallback done, std::optional<LifeToken> owner = std::nullopt);
    /// Fetch under the default cache policy (the minimum fetch interval of the settings).
    void Fetch(FetchCallback done, std::optional<LifeToken> owner = std::nullopt);
    /// Fetch that uses the cache only when it is younger than `cacheExpirationSeconds`; zero
    /// always asks the server.
    void Fetch(double cacheExpirationSeconds, FetchCallback done,
               std::optional<LifeToken> owner = std::nullopt);
    /// Makes the last fetched values the active ones; `done` gets whether anything changed.
    void Activate(ActivateCallback done, std::optional<LifeToken> owner = std::nullopt);

    /// The active value of `key` (Static source when the key has none).
    RemoteConfigValue GetValue(const std::string& key) const;
    std::optional<bool> GetBoolean(const std::string& key) const;
    std::optional<double> GetDouble(const std::string& key) const;
    std::optional<std::int64_t> GetLong(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    /// Keys of the active values, sorted.
    std::vector<std::string> Keys() const;
    RemoteConfigInfo Info() const;

    /// Registers a real-time update listener; returns its id for RemoveUpdateListener.
    int AddUpdateListener(UpdateCallback listener, std::optional<LifeToken> owner = std::nullopt);
    /// Unregisters a listener; an announcement not yet delivered to it is dropped.
    void RemoveUpdateListener(int id);
    /// Simulates the server announcing a new configuration: the document is read again and, when
    /// it differs from the active values, every listener hears the changed keys (or the error).
    void NotifyServerUpdate();

    /// Waits until no work runs or `timeoutMs` has passed; true when idle.
    bool WaitIdle(long timeoutMs);
    /// The cache file inside the cache folder.
    static constexpr std::string_view kCacheFileName = "remote_config_cache.json";

  private:
    struct Listener {
        UpdateCallback callback;
        std::optional<LifeToken> owner;
    };

    void Deliver(std::uint64_t forGeneration, std::optional<LifeToken> owner,
                 std::function<void()> fn);
    /// What `done` gets: whether the document was read, the document, or the reason it was not.
    using Loaded = std::function<void(bool loaded, nlohmann::json document, std::string error)>;
    /// Reads the document of `from` inside a job of `on`, then calls `done` in that job.
    static void LoadDocument(const RemoteConfigSettings& from, ServiceWorker* on, Loaded done);
    static bool ReadFileDocument(const RemoteConfigSettings& from, nlohmann::json& document,
                                 std::string& error);

  public:
    /// Reads the text of a remote document (`source` names it in errors): a JSON object, or
    /// false with the reason.
    static bool ParseDocument(const std::string& text, const std::string& source,
                              nlohmann::json& document, std::string& error);

  private:
    void CheckForUpdate(std::uint64_t forGeneration, ServiceWorker* on, bool fromPoll);
    /// Tells the listeners of a checked document (or of the check's error).
    void Announce(std::uint64_t forGeneration, bool fromPoll, RemoteConfigUpdate update,
                  nlohmann::json document);
    void StartPollLocked();
    void LoadCacheLocked();
    void SaveCacheLocked();

    mutable std::mutex mutex;
    RemoteConfigSettings settings;
    nlohmann::json fetched = nlohmann::json::object();
    std::int64_t fetchedTimeMs = 0;
    nlohmann::json active = nlohmann::json::object();
    std::int64_t activeTimeMs = 0;
    RemoteConfigInfo info;
    std::map<int, Listener> listeners;
    int nextListenerId = 1;
    bool polling = false;
    bool pollFailed = false;
    nlohmann::json lastAnnounced;
    std::uint64_t generation = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::unique_ptr<ServiceWorker> worker = std::make_unique<ServiceWorker>();
};

}  // namespace engine
