#pragma once

#include <filesystem>
#include <string>

namespace engine {

class AssetLibrary;
class SceneLoader;

/// The process's content folder (KEYHOLE_CONTENT_DIR unless set), its asset library and scene
/// loader, and their hooks into scene loading by name and asset references.
class Content {
  public:
    /// Uses `contentDir` (the build's content folder when empty), makes World::LoadScene("X")
    /// fall back to scenes/X.json and installs the asset resolver. Safe to call again.
    static void Install(const std::filesystem::path& contentDir = {});
    /// Points at another content folder; loaded assets are forgotten.
    static void SetDirectory(const std::filesystem::path& contentDir);
    static std::filesystem::path Directory();
    /// The shared asset library over Directory()/assets.
    static AssetLibrary& Assets();
    /// The shared scene loader over Directory().
    static SceneLoader& Scenes();
};

}  // namespace engine
