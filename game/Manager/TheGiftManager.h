#pragma once

#include <cstdint>

/// The slot that carries an earned advert reward to the player: set when a rewarded advert pays,
/// offered (and cleared) on the first frame a free-gold popup can show it.
class TheGiftManager {
  public:
    enum class GIFT : std::int32_t { nothing = 0, free_gem = 1 };

    GIFT eCurrentGift = GIFT::nothing;

    GIFT eCURRENT_GIFT() const { return eCurrentGift; }
    void eCURRENT_GIFT(GIFT value) { eCurrentGift = value; }

    /// Offers a pending reward on the free-gold popup's success screen. Without such a popup in
    /// the running scene the reward stays pending for a later frame.
    void Get();
};
