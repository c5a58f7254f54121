#pragma once

#include <memory>

#include "engine/media/Sprite.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// A sprite as an asset, so component fields can name it by path (`std::shared_ptr<const
/// SpriteAsset>`). The content loader makes these; tests wrap sprites made in code with Of.
class SpriteAsset : public Asset {
  public:
    /// Wraps `sprite` (may be null) as an asset without a path.
    static std::shared_ptr<const SpriteAsset> Of(std::shared_ptr<const Sprite> sprite);

    /// The picture, or nullptr.
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Sprite> value) { sprite = std::move(value); }

  private:
    std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
