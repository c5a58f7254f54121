#pragma once

#include <memory>
#include <string>

#include "game/Scripobject/Hints/HintData.h"

class CollectionItemData;

/// What the finding and using hints share: the item they are about, whose id is the hint's id.
class ItemHintData : public HintData {
  public:
    std::shared_ptr<const CollectionItemData> thisItemData;

    const std::shared_ptr<const CollectionItemData>& ITEM_DATA() const { return thisItemData; }

    /// The item's id.
    std::string strHINT_ID() const override;
};
