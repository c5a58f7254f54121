#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "engine/storage/FileRename.h"

namespace engine {

// One tab writes the store (FileLock), so nothing can appear between the check and the rename.
int FileRename::WithoutReplacing(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FileRename::LinkNew(const std::filesystem::path& from, const std::filesystem::path& to) {
    return WithoutReplacing(from, to);
}

}  // namespace engine
