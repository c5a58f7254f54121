/*
 * Simulates an advert network: requests to start, load and show are answered from the configured
 * settings, after set delays, with no real adverts behind them. Requests queue jobs on a worker
 * thread; the jobs draw through AdScreen and send results to the main thread through Deliver. The
 * mutex guards the settings, the loaded adverts and the worker pointer. Each Configure raises a
 * generation number, and work begun under an older one is discarded. Full-screen adverts go
 * through Initialize, Load and Show in that order, while LoadBanner loads and shows in one step.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>

namespace engine {
namespace {

// The card's countdown advances in steps this long, so a close button is answered quickly.
constexpr double kCardStep = 0.1;

}  // namespace

AdUnitSettings& AdNetworkSettings::Unit(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return banner;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Rewarded:
            return rewarded;
    }
    // Reached only by a value outside the enum.
    return banner;
}

// Reuses the switch above; that overload only picks a member, so nothing is written through the
// cast.
const AdUnitSettings& AdNetworkSettings::Unit(AdFormat format) const {
    return const_cast<AdNetworkSettings*>(this)->Unit(format);
}

AdNetwork::AdNetwork(std::string name) : name(std::move(name)) {}

// The worker stops first because its jobs still use `alive` when they deliver. Dropping `alive`
// afterwards expires the token carried by results still waiting on the main thread.
AdNetwork::~AdNetwork() {
    worker->Stop();
    alive.reset();
}

AdNetwork& AdNetwork::Primary() {
    static AdNetwork network("primary");
    return network;
}

AdNetwork& AdNetwork::Secondary() {
    static AdNetwork network("secondary");
    return network;
}

// Starts afresh under new settings. Worker, generation and settings change under one lock, so a
// request sees either all old or all new. Initialize is needed again afterwards, and load counts
// restart from zero. The test devices stay, and so does the next advert id, so an id from before
// cannot name a new advert.
void AdNetwork::Configure(const AdNetworkSettings& newSettings) {
    std::unique_ptr<ServiceWorker> old;
    {
        std::lock_guard lock(mutex);
        old = std::move(worker);
        worker = std::make_unique<ServiceWorker>();
        ++generation;
        settings = newSettings;
        appId.clear();
        initRequested = false;
        loadsAnswered.clear();
        ads.clear();
    }
    // Outside the lock: running jobs take it before they notice the stop. A stopped show takes
    // its card down itself.
    old->Stop();
    // After the stop, so that a banner put up by a job that was still running is taken down too.
    AdScreen::HideBanner(name);
}

AdNetworkSettings AdNetwork::Settings() const {
    std::lock_guard lock(mutex);
    return settings;
}

void AdNetwork::SetTestDevices(std::vector<std::string> ids) {
    std::lock_guard lock(mutex);
    testDevices = std::move(ids);
}

std::vector<std::string> AdNetwork::TestDevices() const {
    std::lock_guard lock(mutex);
    return testDevices;
}

std::string AdNetwork::AppId() const {
    std::lock_guard lock(mutex);
    return appId;
}

// Runs `fn` on the main thread unless its owner has gone or Configure has been called since the
// request. Both are tested when the post runs, not when it is queued: a result queued under
// generation 3 is dropped if the generation is 4 by then. Without an owner only the generation
// counts.
void AdNetwork::Deliver(std::uint64_t forGeneration, const std::optional<LifeToken>& owner,
                        std::function<void()> fn) {
    MainThread::Post(LifeToken(alive), [this, forGeneration, owner, fn = std::move(fn)] {
        if (owner && owner->expired()) return;
        {
            std::lock_guard lock(mutex);
            if (forGeneration != generation) return;
        }
        // Called with the mutex released, because a callback may well call Load or Show, which
        // take it.
        fn();
    });
}

// The request counts from the moment of the call: a Load answered before the delay is over already
// finds the network initialised, if the settings let it start.
void AdNetwork::Initialize(const std::string& id,
                           std::function<void(bool ok, const std::string& error)> done,
                           std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    appId = id;
    initRequested = true;
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const double delay = settings.initDelaySeconds;
    const bool ok = settings.initializes;
    // Copied before the lambda below moves the originals away; the path without a thread still
    // needs them.
    const auto refused = done;
    const auto refusedOwner = owner;
    if (on->RunAfter(delay,
                     [this, forGeneration, ok, done = std::move(done), owner = std::move(owner)] {
                         if (!done) return;
                         const std::string error =
                             ok ? "" : "The " + name + " network could not start.";
                         Deliver(forGeneration, owner, [done, ok, error] { done(ok, error); });
                     }) ||
        on->Stopping() || !refused)
        return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    const std::string error = "The " + name + " network could not start a thread.";
    Deliver(forGeneration, refusedOwner, [refused, error] { refused(false, error); });
}

// Only the delay is fixed at the call. The outcome is decided when the job runs, so an Initialize
// made during the delay still counts.
void AdNetwork::Load(AdFormat format, const std::string& unitId,
                     std::function<void(const LoadResult&)> done, std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const double delay = settings.Unit(format).fillDelaySeconds;
    const auto refused = done;
    const auto refusedOwner = owner;
    const bool started = on->RunAfter(delay, [this, forGeneration, format, unitId,
                                              done = std::move(done), owner = std::move(owner)] {
        LoadResult result;
        {
            std::lock_guard lock(mutex);
            if (forGeneration != generation) return;
            const AdUnitSettings& unit = settings.Unit(format);
            // Counted before the checks, so loads that fail for another reason use up the set
            // failures too. With loadFailures = 2, answers 1 and 2 are "No fill." and the third
            // succeeds if the unit fills.
            const int answered = ++loadsAnswered[format];
            if (!initRequested) {
                result.error = "The " + name + " network was not initialised.";
            } else if (!settings.initializes) {
                result.error = "The " + name + " network failed to initialise.";
            } else if (unitId.empty()) {
                result.error = "No advert unit id.";
            } else if (answered <= unit.loadFailures || !unit.fills) {
                result.error = "No fill.";
            } else {
                result.ok = true;
                result.adId = nextAdId++;
                ads[result.adId] = Ad{format, unitId};
                result.response = name + " " + AdFormatName(format) + " advert for " + unitId;
            }
        }
        if (done) Deliver(forGeneration, owner, [done, result] { done(result); });
    });
    if (started || on->Stopping() || !refused) return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    LoadResult result;
    result.error = "The " + name + " network could not start a thread.";
    Deliver(forGeneration, refusedOwner, [refused, result] { refused(result); });
}

// False again once the advert has been shown, destroyed or cleared by Configure.
bool AdNetwork::IsLoaded(int adId) const {
    std::lock_guard lock(mutex);
    return ads.count(adId) > 0;
}

void AdNetwork::Destroy(int adId) {
    std::lock_guard lock(mutex);
    ads.erase(adId);
}

// True means the request was accepted, not that the advert appeared; later trouble arrives through
// failedToOpen. False, with no event, is for unknown ids and for banners.
bool AdNetwork::Show(int adId, ShowEvents events, std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    auto it = ads.find(adId);
    if (it == ads.end() || it->second.format == AdFormat::Banner) return false;
    const AdFormat format = it->second.format;
    // Removed before it is shown, so an advert can be shown once and a second Show with its id
    // returns false.
    ads.erase(it);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const AdUnitSettings unit = settings.Unit(format);
    // Shared, because the callbacks are used by several deliveries that outlive this call.
    auto shared = std::make_shared<ShowEvents>(std::move(events));
    const auto refusedOwner = owner;
    if (on->Run([this, on, forGeneration, format, unit, shared, owner = std::move(owner)] {
            RunShow(on, forGeneration, format, unit, shared, owner);
        }) ||
        on->Stopping())
        return true;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    if (shared->failedToOpen)
        Deliver(forGeneration, refusedOwner,
                [shared] { shared->failedToOpen("The advert could not be shown."); });
    return true;
}

// Runs on the worker. Events are posted as they happen: opened, impression and paid first, then
// any reward, and closed last.
void AdNetwork::RunShow(ServiceWorker* on, std::uint64_t forGeneration, AdFormat format,
                        const AdUnitSettings& unit, std::shared_ptr<ShowEvents> events,
                        std::optional<LifeToken> owner) {
    auto failed = [this, forGeneration, events, owner](const std::string& error) {
        if (events->failedToOpen)
            Deliver(forGeneration, owner, [events, error] { events->failedToOpen(error); });
    };
    if (unit.showFails) {
        // Returning false ends the repetition after a single report.
        on->Every(kCardStep, [failed] {
            failed("The advert could not be shown.");
            return false;
        });
        return;
    }
    const double duration = std::max(0.0, unit.durationSeconds);
    const int card = AdScreen::OpenCard(name, format, duration);
    // Zero means the screen is taken. The advert has already left the store, so another try needs
    // a new Load.
    if (card == 0) {
        failed("Another advert is on the screen.");
        return;
    }
    if (events->opened) Deliver(forGeneration, owner, [events] { events->opened(); });
    if (unit.impression && events->impression)
        Deliver(forGeneration, owner, [events] { events->impression(); });
    if (unit.paidValue > 0 && events->paid) {
        const double value = unit.paidValue;
        const std::string currency = unit.currency;
        Deliver(forGeneration, owner, [events, value, currency] { events->paid(value, currency); });
    }
    // The countdown, a step each kCardStep: the simulated viewer closes at its end, or half-way.
    struct Countdown {
        double elapsed = 0;
        bool over = false;
    };
    auto count = std::make_shared<Countdown>();
    // Read once per card, so a change applies from the next one.
    const bool playerCloses = AdScreen::PlayerCloses();
    const double viewerClosesAt = unit.viewer == AdViewer::watches ? duration : duration / 2.0;
    // Whether the card stays up now.
    auto stays = [this, forGeneration, owner, events, format, card, duration, count, playerCloses,
                  viewerClosesAt] {
        // The tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0, and a
        // one-second card would otherwise need an eleventh. `over` makes the reward come once.
        // This runs before the close request is looked at, so a player closing on the very last
        // step still earns it.
        if (!count->over && count->elapsed >= duration - 1e-9) {
            count->over = true;
            if (format == AdFormat::Rewarded && events->rewardEarned)
                Deliver(forGeneration, owner, [events] { events->rewardEarned(); });
            AdScreen::UpdateCard(card, 0, format == AdFormat::Rewarded);
        }
        if (AdScreen::TakeCloseRequest(card)) return false;
        // When the player closes, only a close request ends the card. Otherwise the viewer does: a
        // 5 second card closes at 5, or at 2.5 with `over` still false, so no reward is given and
        // closed receives false.
        return playerCloses || count->elapsed < viewerClosesAt - 1e-9;
    };
    auto close = [this, forGeneration, owner, events, card, count] {
        AdScreen::CloseCard(card);
        const bool over = count->over;
        if (events->closed) Deliver(forGeneration, owner, [events, over] { events->closed(over); });
    };
    // A duration of zero is over at once: a rewarded advert pays out here, and the card closes
    // without a step unless the player has to close it.
    if (!stays()) {
        close();
        return;
    }
    // The last function takes the card down when the worker is stopped in mid-countdown; no closed
    // event is sent then.
    on->Every(
        kCardStep,
        [card, duration, count, stays, close] {
            count->elapsed += kCardStep;
            if (!count->over) AdScreen::UpdateCard(card, duration - count->elapsed, false);
            if (stays()) return true;
            close();
            return false;
        },
        [card] { AdScreen::CloseCard(card); });
}

// Unlike Load, this fixes at the call whether the network was initialised, so an Initialize made
// during the delay comes too late for this banner.
void AdNetwork::LoadBanner(const std::string& unitId, AdBannerPosition position,
                           BannerEvents events, std::optional<LifeToken> owner) {
    std::lock_guard lock(mutex);
    ServiceWorker* on = worker.get();
    const auto forGeneration = generation;
    const AdUnitSettings unit = settings.banner;
    const bool started = initRequested && settings.initializes;
    auto shared = std::make_shared<BannerEvents>(std::move(events));
    const auto refusedOwner = owner;
    const bool running = on->RunAfter(
        unit.fillDelaySeconds,
        [this, forGeneration, unitId, position, unit, started, shared, owner = std::move(owner)] {
            int answered = 0;
            {
                std::lock_guard lock(mutex);
                if (forGeneration != generation) return;
                // Shares its count with Load calls for the banner format.
                answered = ++loadsAnswered[AdFormat::Banner];
            }
            std::string error;
            if (!started)
                error = "The " + name + " network was not initialised.";
            else if (unitId.empty())
                error = "No advert unit id.";
            else if (answered <= unit.loadFailures || !unit.fills)
                error = "No fill.";
            if (!error.empty()) {
                if (shared->failed)
                    Deliver(forGeneration, owner, [shared, error] { shared->failed(error); });
                return;
            }
            AdScreen::ShowBanner(name, position);
            const std::string response = name + " banner advert for " + unitId;
            if (shared->loaded)
                Deliver(forGeneration, owner, [shared, response] { shared->loaded(response); });
            if (unit.impression && shared->impression)
                Deliver(forGeneration, owner, [shared] { shared->impression(); });
            if (unit.paidValue > 0 && shared->paid) {
                const double value = unit.paidValue;
                const std::string currency = unit.currency;
                Deliver(forGeneration, owner,
                        [shared, value, currency] { shared->paid(value, currency); });
            }
        });
    if (running || on->Stopping() || !shared->failed) return;
    // No thread for it: answered like a request that failed (nothing when shutting down).
    Deliver(forGeneration, refusedOwner, [shared, name = name] {
        shared->failed("The " + name + " network could not start a thread.");
    });
}

void AdNetwork::HideBanner() {
    AdScreen::HideBanner(name);
}

// Waits without the mutex, since the jobs being waited for need it to finish.
bool AdNetwork::WaitIdle(long timeoutMs) {
    ServiceWorker* on = nullptr;
    {
        std::lock_guard lock(mutex);
        on = worker.get();
    }
    return on->WaitIdle(timeoutMs);
}

}  // namespace engine
