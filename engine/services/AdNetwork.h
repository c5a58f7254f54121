#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/net/ServiceWorker.h"
#include "engine/services/AdScreen.h"

namespace engine {

/// What the simulated viewer (headless runs, tests) does with a full-screen card: watch the
/// countdown to its end (a rewarded advert then pays) or close it half-way.
enum class AdViewer { watches, closes_early };

/// How one kind of advert unit of a simulated network behaves.
struct AdUnitSettings {
    /// Whether a load fills; when false every load fails with "No fill.".
    bool fills = true;
    /// Seconds a load takes to answer.
    double fillDelaySeconds = 0.5;
    /// The first this many loads fail, whatever `fills` says.
    int loadFailures = 0;
    /// Showing a loaded advert fails to open.
    bool showFails = false;
    AdViewer viewer = AdViewer::watches;
    /// Seconds of the card's countdown.
    double durationSeconds = 5.0;
    /// What each shown advert reports as paid; 0 reports nothing.
    double paidValue = 0.01;
    std::string currency = "USD";
    /// Whether a shown advert reports an impression.
    bool impression = true;
};

/// How a simulated advert network behaves.
struct AdNetworkSettings {
    /// Whether initialisation succeeds; when it does not, every load fails.
    bool initializes = true;
    /// Seconds initialisation takes to answer.
    double initDelaySeconds = 0.2;
    AdUnitSettings banner;
    AdUnitSettings interstitial;
    AdUnitSettings rewarded;

    AdUnitSettings& Unit(AdFormat format);
    const AdUnitSettings& Unit(AdFormat format) const;
};

/// A simulated mobile advert network: initialise with an application id, load adverts by unit
/// id, show a loaded one as a full-screen card (AdScreen), or a banner strip. Every answer is made
/// on a worker thread after its delay and delivered through the main-thread queue; a call may name
/// an owner whose expiry drops its callbacks.
class AdNetwork {
  public:
    struct LoadResult {
        bool ok = false;
        /// The loaded advert's handle (ok only).
        int adId = 0;
        std::string error;
        /// The network's description of the answer (ok only).
        std::string response;
    };
    /// What a full-screen advert reports, each on the main thread, in this order: opened (or
    /// failed to open), impression, paid, reward earned (rewarded, watched to the end), closed.
    struct ShowEvents {
        std::function<void()> opened;
        std::function<void(const std::string& error)> failedToOpen;
        std::function<void()> impression;
        std::function<void(double value, const std::string& currency)> paid;
        std::function<void()> rewardEarned;
        /// `completed`: the countdown ran to its end before the card closed.
        std::function<void(bool completed)> closed;
    };
    struct BannerEvents {
        std::function<void(const std::string& response)> loaded;
        std::function<void(const std::string& error)> failed;
        std::function<void()> impression;
        std::function<void(double value, const std::string& currency)> paid;
    };

    explicit AdNetwork(std::string name);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    /// The two networks of the process: the first ("primary") and the second ("secondary").
    static AdNetwork& Primary();
    static AdNetwork& Secondary();

    /// Replaces the settings: running work ends, undelivered answers are dropped, loaded adverts,
    /// the initialisation and this network's banner are forgotten.
    void Configure(const AdNetworkSettings& settings);
    AdNetworkSettings Settings() const;
    const std::string& Name() const { return name; }

    /// Devices that get test adverts (recorded only).
    void SetTestDevices(std::vector<std::string> ids);
    std::vector<std::string> TestDevices() const;

    /// Starts the network for `appId`; `done` hears whether it came up (empty error when it did).
    void Initialize(const std::string& appId,
                    std::function<void(bool ok, const std::string& error)> done = {},
                    std::optional<LifeToken> owner = std::nullopt);
    /// The id given to the last Initialize, empty before.
    std::string AppId() const;

    /// Loads one full-screen advert of `format` for `unitId`. Loads fail while the network was
    /// not asked to initialise or failed to.
    void Load(AdFormat format, const std::string& unitId,
              std::function<void(const LoadResult&)> done,
              std::optional<LifeToken> owner = std::nullopt);
    /// True while `adId` is loaded and not yet shown or destroyed.
    bool IsLoaded(int adId) const;
    /// Forgets a loaded advert.
    void Destroy(int adId);
    /// Shows a loaded full-screen advert (each is shown at most once). False, with nothing
    /// reported, when `adId` is not loaded.
    bool Show(int adId, ShowEvents events, std::optional<LifeToken> owner = std::nullopt);

    /// Requests a banner for `unitId`; once it fills the strip shows at `position`.
    void LoadBanner(const std::string& unitId, AdBannerPosition position, BannerEvents events,
                    std::optional<LifeToken> owner = std::nullopt);
    /// Takes this network's banner off the screen.
    void HideBanner();

    /// Waits until no work runs or `timeoutMs` has passed; true when idle.
    bool WaitIdle(long timeoutMs);

  private:
    struct Ad {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
    };

    void Deliver(std::uint64_t forGeneration, const std::optional<LifeToken>& owner,
                 std::function<void()> fn);
    void RunShow(ServiceWorker* on, std::uint64_t forGeneration, AdFormat format,
                 const AdUnitSettings& unit, std::shared_ptr<ShowEvents> events,
                 std::optional<LifeToken> owner);

    const std::string name;
    mutable std::mutex mutex;
    AdNetworkSettings settings;
    std::vector<std::string> testDevices;
    std::string appId;
    bool initRequested = false;
    std::map<AdFormat, int> loadsAnswered;
    std::map<int, Ad> ads;
    int nextAdId = 1;
    std::uint64_t generation = 0;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::unique_ptr<ServiceWorker> worker = std::make_unique<ServiceWorker>();
};

}  // namespace engine
