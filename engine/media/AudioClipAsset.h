#pragma once

#include <memory>

#include "engine/media/AudioClip.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// A sound clip as an asset, so component fields can name it by path (`std::shared_ptr<const
/// AudioClipAsset>`). The content loader makes these; tests wrap clips made in code with Of.
class AudioClipAsset : public Asset {
  public:
    /// Wraps `clip` (may be null) as an asset without a path.
    static std::shared_ptr<const AudioClipAsset> Of(std::shared_ptr<const AudioClip> clip);

    /// The clip, or nullptr.
    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }
    void SetClip(std::shared_ptr<const AudioClip> value) { clip = std::move(value); }

  private:
    std::shared_ptr<const AudioClip> clip;
};

}  // namespace engine
