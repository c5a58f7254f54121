/*
 * Supplies the folder, log and check helpers that the fuzz targets share. Each folder made here
 * goes into one static list, whose destructor deletes them at normal exit; a failed check aborts,
 * which skips destructors, so its folders stay on disk.
 */
#include <stdlib.h>

#include <cstdio>
#include <system_error>
#include <vector>

#include "FuzzTarget.h"
#include "engine/core/Log.h"

namespace fuzz {
namespace {

/// Removes the scratch folders at exit.
struct Scratch {
    std::vector<std::filesystem::path> folders;
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        for (const auto& folder : folders) std::filesystem::remove_all(folder, ec);
    }
};

Scratch& Folders() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

std::filesystem::path ScratchFolder(const std::string& name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("keyhole-fuzz-" + name + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so from here on the pattern is the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    Folders().folders.emplace_back(pattern);
    return pattern;
}

void QuietLog() {
    engine::Log::SetPlatformSinkEnabled(false);
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
