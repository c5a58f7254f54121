#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ContentProblem.h"

namespace engine {

/// Reading content JSON: files or text, comments allowed, syntax errors turned into problems
/// with the line the library's byte position falls on. Files nested deeper than kMaxDepth are
/// one problem, found while parsing.
class JsonFile {
  public:
    /// Largest content file read, in bytes.
    static constexpr std::uintmax_t kMaxBytes = 64 * 1024 * 1024;
    /// Deepest nesting of arrays and objects in a content file.
    static constexpr int kMaxDepth = 128;

    /// Parses `path`; nullopt (and a problem naming `label`) when unreadable or malformed.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& path,
                                              const std::string& label,
                                              std::vector<ContentProblem>& problems);
    /// Parses `text`; nullopt (and a problem naming `label`) when malformed.
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& label,
                                               std::vector<ContentProblem>& problems);
    /// False (and a problem naming `label`) when `text` holds a byte no JSON text may hold
    /// outside a string and the parser would not see (NUL).
    static bool CheckBytes(std::string_view text, const std::string& label,
                           std::vector<ContentProblem>& problems);
    /// The problem of a file nested deeper than kMaxDepth.
    static std::string TooDeep();
    /// The problem of a syntax error the library reported at `errorByte` (counted from 1).
    static ContentProblem SyntaxProblem(std::string_view text, const std::string& label,
                                        std::size_t errorByte, std::string what);
    /// 1-based line of byte offset `offset` in `text`.
    static int LineOf(std::string_view text, std::size_t offset);
};

}  // namespace engine
