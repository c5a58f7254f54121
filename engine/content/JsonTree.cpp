/*
 * Turns JSON text into two flat vectors, nodes and links, and answers lookups on them by index.
 * Read loads a file and hands its text to Parse, which checks the bytes and feeds the library's
 * SAX events to the Builder. The Builder adds a node as a value starts and writes a container's
 * links as it closes, so the links of an inner container come before those of its parent. Node's
 * accessors go from `first` and `count` through the links to the child nodes, and Json() builds
 * library values for strings and compounds on demand.
 */
#include "engine/content/JsonTree.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/content/JsonFile.h"

namespace engine {

using nlohmann::json;

namespace {
// Text() returns a reference, so a node that is no string needs an empty string that outlives the
// call.
const std::string kNoText;
}

// Collects the SAX events into the tree. Members of an open container wait in a frame (whose
// buffers are reused) and are copied to the link list, sorted by key, when it closes.
class JsonTree::Builder : public nlohmann::json_sax<json> {
  public:
    explicit Builder(JsonTree& tree) : tree(tree) {}

    bool null() override { return Add(json()); }
    bool boolean(bool v) override { return Add(json(v)); }
    bool number_integer(number_integer_t v) override { return Add(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(json(v)); }
    // Copied, not moved: the lexer keeps its buffer for the next token.
    bool string(string_t& v) override {
        tree.nodes[Place(Node::Kind::String, json())].text = v;
        return true;
    }
    // JSON text has no binary values, so such an event would end the parse.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Node::Kind::Object); }
    bool key(string_t& k) override {
        // Waits in the frame until Place takes it for the value that follows.
        frames[depth - 1].key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Node::Kind::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // Kept for Parse, which makes a problem with a line out of them; returning false ends the
        // parse.
        errorByte = position;
        error = ex.what();
        return false;
    }

    std::size_t errorByte = 0;
    std::string error;
    bool tooDeep = false;

  private:
    struct Frame {
        std::uint32_t node = 0;
        std::string key;
        std::vector<Link> members;
    };

    // Appends a node and, inside a container, links it to the innermost open frame. Callers get an
    // index, not a pointer, because the node vector may move when it grows.
    std::uint32_t Place(Node::Kind kind, json value) {
        auto index = static_cast<std::uint32_t>(tree.nodes.size());
        Node& n = tree.nodes.emplace_back();
        n.tree = &tree;
        n.kind = kind;
        n.value = std::move(value);
        if (depth > 0) {
            Frame& f = frames[depth - 1];
            f.members.push_back({index, std::move(f.key)});
            // A moved-from string has an unspecified value. Clearing it makes sure that array
            // elements, which get no key event, carry an empty key even in a frame an object used
            // before.
            f.key.clear();
        }
        return index;
    }

    bool Add(json value) {
        Place(Node::Kind::Scalar, std::move(value));
        return true;
    }

    bool Open(Node::Kind kind) {
        // The 128th level is still accepted and the 129th ends the parse. `tooDeep` lets Parse
        // tell this stop from a syntax error.
        if (depth >= static_cast<std::size_t>(JsonFile::kMaxDepth)) {
            tooDeep = true;
            return false;
        }
        // Placed before `depth` goes up, so that the new container becomes a member of the one
        // around it and not of itself.
        std::uint32_t index = Place(kind, json());
        if (frames.size() == depth) frames.emplace_back();
        Frame& f = frames[depth++];
        f.node = index;
        f.members.clear();
        return true;
    }

    // Pops the frame and writes its members as one contiguous run of links. For {"a": [1, 2]} the
    // array closes first and gets first 0, count 2; the object then gets first 2, count 1.
    bool Close() {
        Frame& f = frames[--depth];
        Node& n = tree.nodes[f.node];
        if (n.kind == Node::Kind::Object && f.members.size() > 1 && !Ordered(f.members)) {
            // As nlohmann::json: keys in order, the last of a repeated key wins.
            if (f.members.size() <= 16)
                InsertionSort(f.members);
            else
                std::stable_sort(f.members.begin(), f.members.end(),
                                 [](const Link& a, const Link& b) { return a.key < b.key; });
            // Compacts in place, keeping the last link of each run of equal keys: a, a, b becomes
            // the second a, then b. The node of a dropped link stays in the node list, but no link
            // leads to it.
            auto out = f.members.begin();
            for (auto it = f.members.begin(); it != f.members.end(); ++it) {
                if (std::next(it) != f.members.end() && std::next(it)->key == it->key) continue;
                if (out != it) *out = std::move(*it);
                ++out;
            }
            f.members.erase(out, f.members.end());
        }
        n.first = static_cast<std::uint32_t>(tree.links.size());
        n.count = static_cast<std::uint32_t>(f.members.size());
        for (Link& l : f.members) tree.links.push_back(std::move(l));
        return true;
    }

    // Strictly increasing keys: nothing to sort or drop (written by a dump, for one).
    static bool Ordered(const std::vector<Link>& members) {
        for (std::size_t i = 1; i < members.size(); ++i)
            if (!(members[i - 1].key < members[i].key)) return false;
        return true;
    }

    // Stable and without a buffer, for the few members of most objects.
    static void InsertionSort(std::vector<Link>& members) {
        for (std::size_t i = 1; i < members.size(); ++i) {
            Link moving = std::move(members[i]);
            std::size_t j = i;
            // The comparison is strict, so equal keys do not pass each other and the later
            // duplicate stays last, as the dropping step in Close needs.
            for (; j > 0 && moving.key < members[j - 1].key; --j)
                members[j] = std::move(members[j - 1]);
            members[j] = std::move(moving);
        }
    }

    JsonTree& tree;
    std::vector<Frame> frames;
    std::size_t depth = 0;
};

const std::string& JsonTree::Node::KeyAt(std::size_t i) const {
    // No range check: `i` must be below Size(). Elements of an array have an empty key.
    return tree->links[first + i].key;
}

const JsonTree::Node& JsonTree::Node::At(std::size_t i) const {
    return tree->nodes[tree->links[first + i].node];
}

const JsonTree::Node* JsonTree::Node::Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    // Keys are sorted and unique.
    auto begin = tree->links.begin() + first, end = begin + count;
    auto it = std::lower_bound(begin, end, key,
                               [](const Link& l, std::string_view k) { return l.key < k; });
    return it != end && it->key == key ? &tree->nodes[it->node] : nullptr;
}

const std::string& JsonTree::Node::Text() const {
    return IsString() ? text : kNoText;
}

const json& JsonTree::Node::Json() const {
    // Scalars got their value while parsing; the other kinds are built once and then served from
    // `value`.
    if (kind == Kind::Scalar || made) return value;
    made = true;
    value = Build();
    return value;
}

// A fresh value, children included, without keeping theirs: a kept copy at every level would cost
// the depth times the size.
json JsonTree::Node::Build() const {
    switch (kind) {
        case Kind::Scalar:
            return value;
        case Kind::String:
            return text;
        case Kind::Object: {
            json out = json::object();
            for (std::uint32_t i = 0; i < count; ++i) out[KeyAt(i)] = At(i).Build();
            return out;
        }
        case Kind::Array:
            break;
    }
    json::array_t elements;
    elements.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) elements.push_back(At(i).Build());
    return elements;
}

std::unique_ptr<JsonTree> JsonTree::Parse(std::string_view text, const std::string& label,
                                          std::vector<ContentProblem>& problems) {
    if (!JsonFile::CheckBytes(text, label, problems)) return nullptr;
    auto tree = std::make_unique<JsonTree>();
    // Compact JSON holds at most about one value per 8 bytes.
    tree->nodes.reserve(text.size() / 8 + 1);
    tree->links.reserve(text.size() / 8 + 1);
    Builder builder(*tree);
    bool ok = false;
    try {
        // The two flags at the end: nothing but whitespace and comments may follow the value, and
        // comments are skipped.
        ok = json::sax_parse(text.begin(), text.end(), &builder,
                             nlohmann::detail::input_format_t::json, true, true);
    } catch (const json::exception& e) {
        problems.push_back({label, 0, "", "", std::string("malformed JSON: ") + e.what()});
        return nullptr;
    }
    // Tested before `ok`, which is false here as well but comes without an error position.
    if (builder.tooDeep) {
        problems.push_back({label, 0, "", "", JsonFile::TooDeep()});
        return nullptr;
    }
    // Root() takes the first node, so a tree without nodes must not be returned.
    if (!ok || tree->nodes.empty()) {
        problems.push_back(JsonFile::SyntaxProblem(text, label, builder.errorByte, builder.error));
        return nullptr;
    }
    return tree;
}

std::unique_ptr<JsonTree> JsonTree::Read(const std::filesystem::path& path,
                                         const std::string& label,
                                         std::vector<ContentProblem>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problems.push_back({label, 0, "", "", "file not found"});
        return nullptr;
    }
    // The size is checked before reading, so an oversized file is refused without being loaded.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > JsonFile::kMaxBytes) {
        problems.push_back(
            {label, 0, "", "", ec ? "cannot read: " + ec.message() : "file too large"});
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({label, 0, "", "", "cannot open the file"});
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until Parse returns, which is enough because the nodes and links
    // copy their texts.
    return Parse(text.str(), label, problems);
}

}  // namespace engine
