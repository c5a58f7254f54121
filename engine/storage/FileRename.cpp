/*
 * Puts a file at a new name in one kernel step that fails if the name is taken, leaving no gap
 * between check and change.
 */
#include "engine/storage/FileRename.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

int FileRename::WithoutReplacing(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                            : errno;
}

// `from` stays as a second name, and both must be on one filesystem.
int FileRename::LinkNew(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace engine
