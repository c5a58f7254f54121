#pragma once

#include <filesystem>

namespace engine {

/// The app's folders on this device. By default they live in the user's data folder for the app
/// ($XDG_DATA_HOME/keyhole, else ~/.local/share/keyhole), the cache in $XDG_CACHE_HOME/keyhole
/// (else ~/.cache/keyhole); `--data-dir` and tests move all of them under one root with SetRoot.
/// Each folder getter creates its folder on demand. Safe from any thread.
class Paths {
  public:
    /// Puts every folder under `dir` (made absolute). An empty path returns to the default root.
    static void SetRoot(const std::filesystem::path& dir);
    /// The current root; not created by this call.
    static std::filesystem::path Root();
    /// The default root from the environment, whatever SetRoot said.
    static std::filesystem::path DefaultRoot();

    /// Folder for the app's own data (settings, the protected store's key).
    static std::filesystem::path DataDir();
    /// Folder for files that must survive updates (the protected save files).
    static std::filesystem::path PersistentDir();
    /// Folder for files that may be thrown away and fetched again (downloads, icons).
    static std::filesystem::path CacheDir();

    /// The same folders' paths without creating them (readers must not leave folders behind).
    static std::filesystem::path DataDirPath();
    static std::filesystem::path PersistentDirPath();
    static std::filesystem::path CacheDirPath();

    /// Creates `dir` and its parents if missing; false (and a logged warning) when that fails.
    static bool EnsureDir(const std::filesystem::path& dir);
    /// Folders under `dir` are already reported as impossible to make: EnsureDir stays quiet
    /// about them (one warning at start, not one per save). An empty path ends it.
    static void QuietFailuresUnder(const std::filesystem::path& dir);
};

}  // namespace engine
