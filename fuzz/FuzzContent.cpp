/*
 * Gives the fuzz targets their content folders and writes inputs to disk. Both folder paths are
 * function-local statics, set on the first call and then shared by the whole run.
 */
#include "FuzzContent.h"

#include <fstream>

#include "FuzzTarget.h"

namespace fuzz {

const std::filesystem::path& RealContent() {
    static const std::filesystem::path dir = KEYHOLE_CONTENT_DIR;
    return dir;
}

const std::filesystem::path& ScratchContent() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path made = ScratchFolder("content");
        for (const char* sub : {"templates", "scenes", "assets"}) {
            std::filesystem::create_directories(made / sub);
        }
        return made;
    }();
    return dir;
}

void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    // The stream closes on return, so the caller can load the file straight away.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
