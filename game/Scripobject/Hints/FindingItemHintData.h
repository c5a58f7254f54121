#pragma once

#include <memory>
#include <string>

#include "game/Scripobject/Hints/HintData.h"

class CollectionItemData;

/// A hint to find an item; recorded as shown under the item's id.
class FindingItemHintData : public HintData {
  public:
    std::shared_ptr<const CollectionItemData> thisItemData;

    const std::shared_ptr<const CollectionItemData>& ITEM_DATA() const { return thisItemData; }

    /// The item's id.
    std::string strHINT_ID() const override;
    bool isShowed() const override;
    /// True records the item's id and lists the hint as shown; false does nothing.
    void isShowed(bool value) const override;
};
