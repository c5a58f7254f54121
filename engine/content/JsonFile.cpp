#include "engine/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path,
                                             const std::string& label,
                                             std::vector<ContentProblem>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problems.push_back({label, 0, "", "", "file not found"});
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) {
        problems.push_back(
            {label, 0, "", "", ec ? "cannot read: " + ec.message() : "file too large"});
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({label, 0, "", "", "cannot open the file"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), label, problems);
}

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, const std::string& label,
                                              std::vector<ContentProblem>& problems) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte is where the parser gave up; it counts from 1.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, ...:" lead.
        if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        problems.push_back({label, LineOf(text, at), "", "", "malformed JSON: " + what});
    } catch (const nlohmann::json::exception& e) {
        problems.push_back({label, 0, "", "", std::string("malformed JSON: ") + e.what()});
    }
    return std::nullopt;
}

int JsonFile::LineOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

}  // namespace engine
