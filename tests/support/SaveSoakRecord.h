#pragma once

#include "game/Manager/TheDataManager.h"

namespace testing_support {

/// The record the save soak writes: every field it sets follows from the coin count, and the
/// name's length changes with it, so a document mixed from two writes or cut short reads as
/// inconsistent rather than as a whole save.
class SaveSoakRecord {
  public:
    static void Fill(TheDataManager::ThePlayerData& data, int coins);
    static bool Consistent(const TheDataManager::ThePlayerData& data);
};

}  // namespace testing_support
