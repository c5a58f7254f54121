#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Finds the content folder when none is given: next to the executable first (an installed game
/// keeps it in ../share/keyhole/content, a copied build may keep it in content/ beside itself),
/// then the build's KEYHOLE_CONTENT_DIR. With KEYHOLE_NO_BUILT_IN_CONTENT set (to anything but
/// empty or 0) the build's folder is skipped, so an install can be tried with its sources present.
class ContentLocator {
  public:
    struct Result {
        std::filesystem::path directory;           // empty when no folder held content
        std::vector<std::filesystem::path> tried;  // in the order they were looked at
    };

    /// The running program's own file (from /proc/self/exe); empty when unknown.
    static std::filesystem::path ExecutablePath();
    /// The folders to look at, in order, for a program at `executable`.
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);
    /// The first candidate holding scenes or assets.
    static Result Find(const std::filesystem::path& executable = ExecutablePath());
    /// "PROGRAM: no content folder found (looked in A, B); give one with --content DIR".
    static std::string NotFoundLine(const std::string& program, const Result& result);
};

}  // namespace engine
