#pragma once

#include <filesystem>

namespace engine {

/// Putting a file in place without ever replacing one that is there: the kernel's own
/// no-replace rename and hard link, or in a browser's file system (which has neither, and one
/// writer) a check and a rename.
class FileRename {
  public:
    /// Renames `from` to `to` unless `to` exists: 0, or the errno (EEXIST when it exists).
    static int WithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
    /// Makes `to` name the file `from` names unless `to` exists: 0, or the errno. `from` may be
    /// gone afterwards; the caller removes it either way.
    static int LinkNew(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace engine
