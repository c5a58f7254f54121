#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

/// Base of data assets and media assets held by fields as std::shared_ptr<const T>. The asset
/// keeps the path it was loaded from, so a field can be written back as that path.
class Asset {
  public:
    /// Turns (asset type, path under the content's assets) into an asset, or nullptr.
    using Resolver =
        std::function<std::shared_ptr<const Asset>(std::type_index type, const std::string& path)>;

    Asset() = default;
    virtual ~Asset();
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    /// Path the asset was loaded from ("" when made in code).
    const std::string& AssetPath() const { return assetPath; }
    void SetAssetPath(std::string path) { assetPath = std::move(path); }

    /// Installs the process-wide resolver (the content loader does this).
    static void SetResolver(Resolver resolver);
    /// Resolves through the installed resolver; nullptr (and a log line) when none is set or it
    /// finds nothing.
    static std::shared_ptr<const Asset> Resolve(std::type_index type, const std::string& path);

  private:
    std::string assetPath;
};

}  // namespace engine
