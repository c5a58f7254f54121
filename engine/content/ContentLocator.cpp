/*
 * Looks for the content folder in a short list of places and stops at the first that holds scenes
 * or assets. Candidates builds the list from the executable's path, Find walks it and records each
 * folder it looks at, and NotFoundLine turns that record into a message.
 */
#include "engine/content/ContentLocator.h"

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

bool BuiltInHidden() {
    const char* hide = std::getenv("KEYHOLE_NO_BUILT_IN_CONTENT");
    // Only the exact text "0" counts as off; "00" or "false" hides the folder too.
    return hide && hide[0] != '\0' && std::strcmp(hide, "0") != 0;
}

bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec) || fs::is_directory(dir / "assets", ec);
}

}  // namespace

fs::path ContentLocator::ExecutablePath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty path makes Candidates leave out both folders that depend on the program's place.
    return ec ? fs::path() : self;
}

std::vector<fs::path> ContentLocator::Candidates(const fs::path& executable) {
    std::vector<fs::path> candidates;
    if (!executable.empty()) {
        const fs::path bin = executable.parent_path();
        // For /usr/bin/game this gives /usr/share/keyhole/content, the ".." being folded away by
        // name without following links.
        candidates.push_back((bin / ".." / "share" / "keyhole" / "content").lexically_normal());
        candidates.push_back((bin / "content").lexically_normal());
    }
    if (!BuiltInHidden()) candidates.push_back(fs::path(KEYHOLE_CONTENT_DIR).lexically_normal());
    return candidates;
}

ContentLocator::Result ContentLocator::Find(const fs::path& executable) {
    Result result;
    for (const fs::path& dir : Candidates(executable)) {
        result.tried.push_back(dir);
        if (HoldsContent(dir)) {
            result.directory = dir;
            break;
        }
    }
    return result;
}

std::string ContentLocator::NotFoundLine(const std::string& program, const Result& result) {
    std::string line = program + ": no content folder found (looked in ";
    for (std::size_t i = 0; i < result.tried.size(); ++i)
        line += (i ? ", " : "") + result.tried[i].string();
    if (result.tried.empty()) line += "nowhere";
    return line + "); give one with --content DIR";
}

}  // namespace engine
