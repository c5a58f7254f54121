/*
 * Maps an art source to the picture baked from it and looks for that picture on disk. Find derives
 * the name once, tries it in each folder in order and stops at the first hit, recording the paths
 * tried so NotFoundMessage can list them.
 */
#include "engine/content/BakedArt.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool BuiltInHidden() {
    const char* hide = std::getenv("KEYHOLE_NO_BUILT_IN_CONTENT");
    // Unset, empty and "0" leave the build's folder visible; any other value hides it.
    return hide && hide[0] != '\0' && std::strcmp(hide, "0") != 0;
}

}  // namespace

std::vector<fs::path> BakedArt::Folders(const fs::path& contentDir) {
    std::vector<fs::path> folders{contentDir};
    if (BuiltInHidden()) return folders;
    std::error_code ec;
    // Compares the folders on disk, so different spellings of one path match. With the error code,
    // a missing folder gives false instead of throwing.
    if (fs::equivalent(contentDir, fs::path(KEYHOLE_CONTENT_DIR), ec))
        folders.push_back(fs::path(KEYHOLE_BAKED_DIR).lexically_normal());
    return folders;
}

fs::path BakedArt::PictureName(const fs::path& source) {
    fs::path picture = source;
    // "Hall.jpg.svg" is baked into "Hall.jpg": the source's name chooses the format.
    if (source.extension() == ".svg" && source.stem().extension() == ".jpg")
        return picture.replace_extension();
    // "Key.svg" gives "Key.png"; only ".jpg" is special, so "Hall.jpeg.svg" gives "Hall.jpeg.png".
    return picture.replace_extension(".png");
}

BakedArt::Found BakedArt::Find(const fs::path& contentDir, const fs::path& source) {
    Found found;
    const fs::path name = PictureName(source);
    for (const fs::path& folder : Folders(contentDir)) {
        fs::path file = folder / name;
        found.tried.push_back(file);
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) {
            found.file = std::move(file);
            break;
        }
    }
    return found;
}

std::string BakedArt::NotFoundMessage(const fs::path& source, const Found& found) {
    std::string line = "no baked picture of " + source.generic_string() + " (looked in ";
    for (std::size_t i = 0; i < found.tried.size(); ++i)
        line += (i ? ", " : "") + found.tried[i].string();
    return line + "); build the game to bake its art";
}

}  // namespace engine
