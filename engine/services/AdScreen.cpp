/*
 * Keeps one mutex-guarded state that the advert networks and the front end share. A network opens
 * a card, holds on to the id it gets, reports the countdown under that id, polls for a close
 * request and then closes the card. The front end reads copies of the card and banner; its close
 * button just raises a flag, and the card stays up until the network takes the request and closes
 * it. Calls with an id that is no longer current do nothing.
 */
#include "engine/services/AdScreen.h"

#include <mutex>

#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM_NAMED(engine::AdFormat, (Banner, "banner"), (Interstitial, "interstitial"),
                   (Rewarded, "rewarded"))

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::optional<AdScreen::Card> card;
    std::optional<AdScreen::Banner> banner;
    std::vector<std::string> history;
    int nextId = 1;
    bool closeRequested = false;
    bool playerCloses = false;
};

// Never destroyed: network workers may still touch it while statics are torn down at exit.
State& Shared() {
    static State* state = new State;
    return *state;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    return EnumName(format, "banner");
}

std::optional<AdScreen::Card> AdScreen::CurrentCard() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.card;
}

std::optional<AdScreen::Banner> AdScreen::CurrentBanner() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.banner;
}

void AdScreen::RequestClose() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // A press with no card up is dropped, so it cannot close a card opened later.
    if (s.card) s.closeRequested = true;
}

void AdScreen::SetPlayerCloses(bool playerCloses) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.playerCloses = playerCloses;
}

bool AdScreen::PlayerCloses() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.playerCloses;
}

std::vector<std::string> AdScreen::History() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.history;
}

// The id counter is left running, so an id held from before the reset cannot match a card opened
// after it. The playerCloses setting keeps its value too.
void AdScreen::Reset() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.card.reset();
    s.banner.reset();
    s.history.clear();
    s.closeRequested = false;
}

int AdScreen::OpenCard(const std::string& network, AdFormat format, double seconds) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // Ids start at 1, which leaves 0 free to mean that the card was refused.
    if (s.card) return 0;
    s.card = Card{s.nextId++, network, format, seconds, false};
    s.closeRequested = false;
    s.history.push_back(std::string(AdFormatName(format)) + " card of " + network);
    return s.card->id;
}

void AdScreen::UpdateCard(int id, double secondsLeft, bool rewardEarned) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // With card 4 showing, a late update for card 3 must not touch card 4's countdown.
    if (!s.card || s.card->id != id) return;
    s.card->secondsLeft = secondsLeft < 0 ? 0 : secondsLeft;
    s.card->rewardEarned = rewardEarned;
}

bool AdScreen::TakeCloseRequest(int id) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.card || s.card->id != id || !s.closeRequested) return false;
    s.closeRequested = false;
    return true;
}

void AdScreen::CloseCard(int id) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.card || s.card->id != id) return;
    s.card.reset();
    s.closeRequested = false;
}

void AdScreen::ShowBanner(const std::string& network, AdBannerPosition position) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // Worked out before the banner is overwritten. The same network showing again, even at another
    // position, moves its banner without a second history line; another network's banner is
    // replaced and the new one recorded.
    const bool already = s.banner && s.banner->network == network;
    s.banner = Banner{network, position};
    if (!already) s.history.push_back("banner of " + network);
}

void AdScreen::HideBanner(const std::string& network) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (s.banner && s.banner->network == network) s.banner.reset();
}

}  // namespace engine
