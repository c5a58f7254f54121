#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Keeps what content names inside the content folder: a file is judged where it really is,
/// after every link on the way is followed.
class ContentPath {
  public:
    /// "" when `file`, links resolved, lies inside `root` (resolved too); otherwise why it does
    /// not. A file that does not exist is judged by its name.
    static std::string Outside(const std::filesystem::path& root,
                               const std::filesystem::path& file);
};

}  // namespace engine
