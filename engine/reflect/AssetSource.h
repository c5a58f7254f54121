#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/reflect/ContentProblem.h"

namespace engine {

class Asset;

/// Where a field reader finds the assets that fields name by path. The content layer's asset
/// library is the one the game uses; the reader itself knows no files.
class AssetSource {
  public:
    virtual ~AssetSource() = default;
    /// The asset at `path`, which must be a `type`; nullptr and `problems` otherwise.
    virtual std::shared_ptr<const Asset> Load(std::type_index type, const std::string& path,
                                              std::vector<ContentProblem>& problems) = 0;
};

}  // namespace engine
