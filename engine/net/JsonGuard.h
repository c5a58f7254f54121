#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Checks on outside JSON before it is parsed. The parser itself copes with any nesting, but
/// copying, comparing and writing a parsed document recurse once per level.
class JsonGuard {
  public:
    /// Deepest nesting of arrays and objects accepted from outside documents.
    static constexpr int kMaxDepth = 64;

    /// True when no array or object in `text` is nested deeper than `maxDepth` (text inside
    /// strings is not counted). Says nothing about whether `text` is valid JSON.
    static bool NestingWithin(std::string_view text, int maxDepth = kMaxDepth);
    /// Why `text` must not reach the parser ("" when it may): a NUL byte, which the parser takes
    /// for the end of the text so that what follows would be ignored, or nesting deeper than
    /// `maxDepth`.
    static std::string Problem(std::string_view text, int maxDepth = kMaxDepth);
};

}  // namespace engine
