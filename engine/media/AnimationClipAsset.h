#pragma once

#include "engine/media/Timeline.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// An animation clip timeline under content/assets: {"type": "AnimationClip", ...}; see Timeline.
class AnimationClipAsset : public Asset {
  public:
    Timeline timeline;
};

}  // namespace engine
