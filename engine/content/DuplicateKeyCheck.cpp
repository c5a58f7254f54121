#include "engine/content/DuplicateKeyCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/content/JsonFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A SAX handler that keeps no values, only where it is and the keys of each open object.
class KeyWatcher {
  public:
    using json = nlohmann::json;
    explicit KeyWatcher(std::vector<std::string>& found) : found(found) {}

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        Level& level = open.back();
        level.key = k;
        if (!level.keys.insert(k).second) {
            const std::string where = Path(open.size() - 1);
            found.push_back((where.empty() ? std::string() : "field '" + where + "': ") +
                            "duplicate key '" + k + "' (only the last value is read)");
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    struct Level {
        bool object = false;
        std::set<std::string> keys;
        std::string key;  // the member being read, in an object
        int index = -1;   // the entry being read, in an array
    };

    // A value (or a container) starts inside the innermost open array: it is its next entry.
    void Enter() {
        if (!open.empty() && !open.back().object) ++open.back().index;
    }
    bool Value() {
        Enter();
        return true;
    }
    bool Open(bool object) {
        Enter();
        // Deeper files are refused by the readers; nothing more to look at here.
        if (static_cast<int>(open.size()) >= JsonFile::kMaxDepth) return false;
        open.push_back(Level{object, {}, {}, -1});
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }
    // The path of the container at `depth` from the root: "objects[2].components[0]".
    std::string Path(std::size_t depth) const {
        std::string path;
        for (std::size_t i = 0; i < depth; ++i) {
            const Level& level = open[i];
            if (level.object) {
                path += (path.empty() ? "" : ".") + level.key;
            } else {
                path += "[" + std::to_string(level.index) + "]";
            }
        }
        return path;
    }

    std::vector<Level> open;
    std::vector<std::string>& found;
};

}  // namespace

void DuplicateKeyCheck::CheckText(std::string_view text, const std::string& label,
                                  std::vector<ContentProblem>& problems) {
    if (text.find('\0') != std::string_view::npos) return;  // a problem of its own elsewhere
    std::vector<std::string> found;
    KeyWatcher watcher(found);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &watcher,
                                  nlohmann::json::input_format_t::json, true, true);
    } catch (const nlohmann::json::exception&) {
        // Malformed text is the readers' problem to report.
    }
    for (std::string& message : found) problems.push_back({label, 0, "", "", std::move(message)});
}

void DuplicateKeyCheck::Run(const ContentCheckContext& context,
                            std::vector<ContentProblem>& problems) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(context.contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        if (it->is_symlink(kind) || !it->is_regular_file(kind)) continue;
        if (it->path().extension() != ".json") continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::error_code sizeError;
        if (fs::file_size(path, sizeError) > JsonFile::kMaxBytes || sizeError) continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        CheckText(text.str(), path.lexically_relative(context.contentDir).generic_string(),
                  problems);
    }
}

namespace {
const bool kRegistered = ContentChecker::Register("duplicate keys", DuplicateKeyCheck::Run);
}  // namespace

}  // namespace engine
