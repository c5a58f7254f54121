#pragma once

#include <memory>

#include "engine/media/AudioClip.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// A sound clip under content/assets (a WAV/OGG file or a generated tone), as a field holds it:
/// std::shared_ptr<const SoundAsset>.
class SoundAsset : public Asset {
  public:
    /// The clip; null only for an asset made empty in code.
    std::shared_ptr<const AudioClip> clip;
};

}  // namespace engine
