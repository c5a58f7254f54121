#pragma once

#include <memory>

#include "game/Scripobject/CollectionItemData.h"

/// A page item: tapping it shows `thisHintPage`.
class CollectionItemDataHint : public CollectionItemData {
  public:
    std::shared_ptr<const engine::SpriteAsset> thisHintPage;

    const std::shared_ptr<const engine::SpriteAsset>& srHINT_PAGE() const { return thisHintPage; }
};
