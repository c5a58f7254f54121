/*
 * Wraps a sprite as an asset without a path and registers the asset type, with its base, for
 * reflection.
 */
#include "engine/media/SpriteAsset.h"

#include "engine/reflect/Reflect.h"

namespace engine {

std::shared_ptr<const SpriteAsset> SpriteAsset::Of(std::shared_ptr<const Sprite> sprite) {
    auto asset = std::make_shared<SpriteAsset>();
    asset->sprite = std::move(sprite);
    return asset;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::SpriteAsset, engine::Asset)
