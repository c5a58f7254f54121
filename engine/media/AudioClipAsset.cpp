/*
 * Wraps a clip made in code as an asset, and registers the asset type without listing fields.
 */
#include "engine/media/AudioClipAsset.h"

#include "engine/reflect/Reflect.h"

namespace engine {

std::shared_ptr<const AudioClipAsset> AudioClipAsset::Of(std::shared_ptr<const AudioClip> clip) {
    auto asset = std::make_shared<AudioClipAsset>();
    asset->clip = std::move(clip);
    return asset;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::AudioClipAsset, engine::Asset)
