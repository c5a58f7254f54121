#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Finds the picture baked from an SVG of the content's art ("art/items/Key.svg" is baked into
/// "art/items/Key.png", a big opaque backdrop "art/rooms/Hall.jpg.svg" into "art/rooms/Hall.jpg").
/// The build bakes into its own folder (KEYHOLE_BAKED_DIR); an installed game keeps the baked
/// pictures inside its content folder, where its sources would be. The game never draws an SVG
/// itself.
class BakedArt {
  public:
    struct Found {
        std::filesystem::path file;                // empty when no folder held the picture
        std::vector<std::filesystem::path> tried;  // the files looked at, in order
    };

    /// The folders that may hold `contentDir`'s baked pictures, in order: the content folder
    /// itself, then the build's bake folder when `contentDir` is the build's content folder (and
    /// the build's folders are not hidden with KEYHOLE_NO_BUILT_IN_CONTENT).
    static std::vector<std::filesystem::path> Folders(const std::filesystem::path& contentDir);
    /// The baked picture's path for a source path: the same with ".png" for ".svg", or without
    /// the ".svg" of a "NAME.jpg.svg".
    static std::filesystem::path PictureName(const std::filesystem::path& source);
    /// The first baked picture of `source` (relative to the content folder).
    static Found Find(const std::filesystem::path& contentDir, const std::filesystem::path& source);
    /// "no baked picture of SOURCE (looked in A, B); build the game to bake its art".
    static std::string NotFoundMessage(const std::filesystem::path& source, const Found& found);
};

}  // namespace engine
