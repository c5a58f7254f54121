#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The kinds of advert a network serves.
enum class AdFormat { Banner, Interstitial, Rewarded };

/// "banner", "interstitial" or "rewarded".
const char* AdFormatName(AdFormat format);

/// Where a banner strip sits.
enum class AdBannerPosition { Top, Bottom };

/// What the simulated advert networks put on the screen: at most one full-screen card (with a
/// countdown and a close button) and at most one banner strip. The networks write it from their
/// worker threads; the front end draws it and hands the card's close button to the player. Every
/// card and banner shown is also recorded, so headless runs can say what appeared. Thread-safe.
class AdScreen {
  public:
    struct Card {
        int id = 0;
        std::string network;
        AdFormat format = AdFormat::Interstitial;
        /// Seconds of the countdown still to run (0 once it has run out).
        double secondsLeft = 0;
        /// True once a rewarded card's countdown has run out and the reward is earned.
        bool rewardEarned = false;
    };
    struct Banner {
        std::string network;
        AdBannerPosition position = AdBannerPosition::Top;
    };

    /// The full-screen card showing now, if any.
    static std::optional<Card> CurrentCard();
    /// The banner showing now, if any.
    static std::optional<Banner> CurrentBanner();

    /// The card's close button: the card ends at the next step of its countdown.
    static void RequestClose();
    /// When true (the window), a card stays until the player closes it; when false (headless
    /// runs, tests) the simulated viewer closes it as the network's settings say.
    static void SetPlayerCloses(bool playerCloses);
    static bool PlayerCloses();

    /// Lines like "interstitial card of primary" / "banner of primary", in the order shown.
    static std::vector<std::string> History();
    /// Forgets the card, the banner, the history and the close request (tests).
    static void Reset();

    // Used by the networks.
    /// Puts a card up; returns its id, or 0 when a card is already showing.
    static int OpenCard(const std::string& network, AdFormat format, double seconds);
    static void UpdateCard(int id, double secondsLeft, bool rewardEarned);
    /// True (once) when the close button was pressed while card `id` was up.
    static bool TakeCloseRequest(int id);
    static void CloseCard(int id);
    static void ShowBanner(const std::string& network, AdBannerPosition position);
    /// Takes the network's banner down (another network's banner stays).
    static void HideBanner(const std::string& network);
};

}  // namespace engine
