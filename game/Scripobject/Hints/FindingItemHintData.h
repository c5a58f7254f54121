#pragma once

#include "game/Scripobject/Hints/ItemHintData.h"

/// A hint to find an item; recorded as shown under the item's id.
class FindingItemHintData : public ItemHintData {
  public:
    bool isShowed() const override;
    /// True records the item's id and lists the hint as shown; false does nothing.
    void isShowed(bool value) const override;
};
