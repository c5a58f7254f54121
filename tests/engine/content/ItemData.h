#pragma once

#include <memory>
#include <string>

#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Asset.h"

namespace content_test {

/// A data asset that refers to other assets.
class ItemData : public engine::Asset {
  public:
    std::string strName;
    int iPrice = 0;
    std::shared_ptr<const engine::SpriteAsset> icon;
    std::shared_ptr<const ItemData> next;
};

}  // namespace content_test
