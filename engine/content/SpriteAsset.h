#pragma once

#include <memory>

#include "engine/media/Sprite.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// A sprite under content/assets (a PNG/JPEG picture or a drawn-shape description), as a field
/// holds it: std::shared_ptr<const SpriteAsset>.
class SpriteAsset : public Asset {
  public:
    /// The picture; null only for an asset made empty in code.
    std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
