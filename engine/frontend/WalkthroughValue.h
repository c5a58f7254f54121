#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The expected value of one `expect`/`until` key of a walkthrough: a text, a whole number or a
/// list of texts, as the key's reading declares.
struct WalkthroughValue {
    enum class Kind { Text, Number, TextList };

    Kind kind = Kind::Text;
    std::string text;
    std::int64_t number = 0;
    std::vector<std::string> list;

    /// The value as JSON text, for messages ("Hall", 12, ["Key","Gear"]).
    std::string Json() const;
    /// The kind in words ("a text", "a whole number", "a list of texts").
    static const char* Describe(Kind kind);
};

}  // namespace engine
