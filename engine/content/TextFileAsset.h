#pragma once

#include <memory>

#include "engine/media/TextAsset.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// A plain text file under content/assets, as a field holds it:
/// std::shared_ptr<const TextFileAsset>.
class TextFileAsset : public Asset {
  public:
    /// The text; null only for an asset made empty in code.
    std::shared_ptr<const TextAsset> text;
};

}  // namespace engine
