#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/reflect/Asset.h"
#include "engine/reflect/AssetSource.h"
#include "engine/reflect/ContentProblem.h"

namespace engine {

/// The assets under content/assets, loaded once by path and shared by every reference.
/// What a file is follows from its extension and, for JSON, its keys:
///   .png .jpg .jpeg          a picture (SpriteAsset)
///   .wav .ogg                a sound clip (AudioClipAsset)
///   .txt                     a text asset (TextFileAsset)
///   .json with "type"        a data asset of that reflected class, or "Film" / "AnimationClip"
///   .json with "tone"        a generated tone (AudioClipAsset): {"tone": {"frequency", "length"}}
///   .json otherwise          a drawn-shape or picture description (SpriteAsset)
class AssetLibrary : public AssetSource {
  public:
    /// A library over `assetsDir` (the content folder's assets/).
    explicit AssetLibrary(std::filesystem::path assetsDir = {});
    /// Uninstalls the resolver when it is this library's.
    ~AssetLibrary();
    AssetLibrary(const AssetLibrary&) = delete;
    AssetLibrary& operator=(const AssetLibrary&) = delete;

    /// Points the library at another folder and forgets every loaded asset.
    void SetDirectory(std::filesystem::path assetsDir);
    const std::filesystem::path& Directory() const { return directory; }

    /// The asset at `path` (relative to the assets folder); nullptr and `problems` when it
    /// cannot be read. A failed load is remembered too and reports the same problems again.
    std::shared_ptr<const Asset> Load(const std::string& path,
                                      std::vector<ContentProblem>& problems);
    /// As Load, and the asset must be a `type` (or derived from it).
    std::shared_ptr<const Asset> Load(std::type_index type, const std::string& path,
                                      std::vector<ContentProblem>& problems) override;
    /// True when the asset at `path` is loaded already.
    bool IsCached(const std::string& path) const;
    /// Forgets every loaded asset (references already handed out stay valid).
    void Clear();

    /// Makes this library the process-wide Asset resolver (until another one is installed or
    /// this library goes); problems go to the log.
    void InstallResolver();

    /// Checks an asset path: relative, inside the folder, no "..". Empty string when fine.
    static std::string PathProblem(const std::string& path);

  private:
    struct Entry {
        std::shared_ptr<const Asset> asset;
        std::vector<ContentProblem> problems;
    };

    std::shared_ptr<const Asset> LoadUncached(const std::string& key,
                                              std::vector<ContentProblem>& problems);
    std::shared_ptr<const Asset> LoadJson(const std::string& key,
                                          std::vector<ContentProblem>& problems);

    std::filesystem::path directory;
    std::unordered_map<std::string, Entry> cache;
    std::unordered_set<std::string> loading;
    mutable std::recursive_mutex mutex;
};

}  // namespace engine
