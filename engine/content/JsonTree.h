#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ContentProblem.h"

namespace engine {

/// A read-only JSON document parsed straight into one flat node list (the library's SAX
/// interface), for files read whole and walked once or twice, like scenes. Objects, arrays and
/// short strings cost no allocation of their own; a string or compound value becomes a
/// nlohmann::json only when asked for. Object keys are sorted and a repeated key keeps its last
/// value, as in nlohmann::json.
class JsonTree {
  public:
    /// One value of the document.
    class Node {
      public:
        bool IsObject() const { return kind == Kind::Object; }
        bool IsArray() const { return kind == Kind::Array; }
        bool IsString() const { return kind == Kind::String; }
        bool IsBoolean() const { return kind == Kind::Scalar && value.is_boolean(); }
        /// Members of an object or elements of an array; 0 for a scalar.
        std::size_t Size() const { return count; }
        /// Key of member `i` of an object.
        const std::string& KeyAt(std::size_t i) const;
        /// Member or element `i`.
        const Node& At(std::size_t i) const;
        /// The member named `key`, or null (also for non-objects).
        const Node* Find(std::string_view key) const;
        bool Contains(std::string_view key) const { return Find(key) != nullptr; }
        /// The text of a string (empty for anything else).
        const std::string& Text() const;
        /// The value as nlohmann::json; strings and compound values are made on first use and
        /// kept (so a tree is read by one thread at a time).
        const nlohmann::json& Json() const;

      private:
        friend class JsonTree;
        nlohmann::json Build() const;
        enum class Kind : std::uint8_t { Scalar, String, Object, Array };

        mutable nlohmann::json value;
        std::string text;
        const JsonTree* tree = nullptr;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        Kind kind = Kind::Scalar;
        mutable bool made = false;
    };

    JsonTree() = default;
    // Nodes point back at their tree.
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

    /// Parses `text`; null (and the problem JsonFile::Parse would give) when malformed or nested
    /// deeper than JsonFile::kMaxDepth.
    static std::unique_ptr<JsonTree> Parse(std::string_view text, const std::string& label,
                                           std::vector<ContentProblem>& problems);
    /// Reads and parses `path`, with JsonFile::Read's problems for a missing or unreadable file.
    static std::unique_ptr<JsonTree> Read(const std::filesystem::path& path,
                                          const std::string& label,
                                          std::vector<ContentProblem>& problems);

    const Node& Root() const { return nodes.front(); }

  private:
    class Builder;
    struct Link {
        std::uint32_t node = 0;
        std::string key;
    };

    std::vector<Node> nodes;
    std::vector<Link> links;
};

}  // namespace engine
