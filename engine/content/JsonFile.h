#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ContentProblem.h"

namespace engine {

/// Reading content JSON: files or text, comments allowed, syntax errors turned into problems
/// with the line the library's byte position falls on.
class JsonFile {
  public:
    /// Largest content file read, in bytes.
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024 * 1024;

    /// Parses `path`; nullopt (and a problem naming `label`) when unreadable or malformed.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& path,
                                              const std::string& label,
                                              std::vector<ContentProblem>& problems);
    /// Parses `text`; nullopt (and a problem naming `label`) when malformed.
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& label,
                                               std::vector<ContentProblem>& problems);
    /// 1-based line of byte offset `offset` in `text`.
    static int LineOf(std::string_view text, std::size_t offset);
};

}  // namespace engine
