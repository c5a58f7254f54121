#include "tests/support/SaveSoakRecord.h"

#include <string>

namespace testing_support {

namespace {
std::string NameFor(int coins) {
    const int n = coins < 0 ? -coins : coins;
    return "soak " + std::to_string(coins) + " " +
           std::string(static_cast<std::size_t>(n % 1500), static_cast<char>('a' + n % 26));
}
}  // namespace

void SaveSoakRecord::Fill(TheDataManager::ThePlayerData& data, int coins) {
    data.iGem = coins;
    data.iPlayingTime = coins * 7;
    data.strPLAYER_NAME = NameFor(coins);
}

bool SaveSoakRecord::Consistent(const TheDataManager::ThePlayerData& data) {
    // A first run's new record has its own defaults; the soak starts from a written one.
    return data.strPLAYER_NAME == NameFor(data.iGem) && data.iPlayingTime == data.iGem * 7;
}

}  // namespace testing_support
