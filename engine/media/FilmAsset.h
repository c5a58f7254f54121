#pragma once

#include "engine/media/Timeline.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// A film (story scene) timeline under content/assets: {"type": "Film", ...}; see Timeline.
class FilmAsset : public Asset {
  public:
    Timeline timeline;
};

}  // namespace engine
