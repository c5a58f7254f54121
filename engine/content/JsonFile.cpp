/*
 * Reads JSON text into a document and reports a failure as one problem under the caller's label,
 * with a line number where one can be worked out. Read checks the file and its size and hands the
 * bytes to Parse. Parse refuses NUL bytes, runs the parser through a builder that limits nesting,
 * and tells apart text that is too deep, malformed or good.
 */
#include "engine/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace engine {

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path,
                                             const std::string& label,
                                             std::vector<ContentProblem>& problems) {
    std::error_code ec;
    // A folder or other special file at this path is reported as not found too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        problems.push_back({label, 0, "", "", "file not found"});
        return std::nullopt;
    }
    auto size = std::filesystem::file_size(path, ec);
    // Tested before reading, so an oversized file is not taken into memory; exactly kMaxBytes
    // still passes. On an error the size means nothing, which is why ec comes first.
    if (ec || size > kMaxBytes) {
        problems.push_back(
            {label, 0, "", "", ec ? "cannot read: " + ec.message() : "file too large"});
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are in the file, so no line endings are translated.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({label, 0, "", "", "cannot open the file"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), label, problems);
}

namespace {

// The library's DOM builder, refusing documents nested deeper than JsonFile::kMaxDepth: copying,
// comparing and writing a value recurse once per level.
class DepthLimitedDom {
  public:
    using json = nlohmann::json;
    // The false turns off the builder's own throwing on parse errors; they are reported through
    // return values instead.
    explicit DepthLimitedDom(json& root) : dom(root, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return dom.number_float(v, s);
    }
    bool string(json::string_t& v) { return dom.string(v); }
    bool binary(json::binary_t& v) { return dom.binary(v); }
    // The depth is tested first, so a refused level never reaches the builder, and returning false
    // stops the parse.
    bool start_object(std::size_t n) { return Deeper() && dom.start_object(n); }
    bool key(json::string_t& k) { return dom.key(k); }
    bool end_object() {
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom.start_array(n); }
    bool end_array() {
        --depth;
        return dom.end_array();
    }
    // Nothing is passed on to the builder; position and text are kept for Parse to make a problem
    // from.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        errorByte = position;
        error = ex.what();
        return false;
    }

    bool tooDeep = false;
    std::size_t errorByte = 0;
    std::string error;

  private:
    bool Deeper() {
        // The new level is counted before the test, so exactly kMaxDepth levels pass and the next
        // is refused. Closing an array or object gives its level back, so only nesting counts, not
        // the number of siblings.
        if (++depth <= JsonFile::kMaxDepth) return true;
        tooDeep = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom;
    int depth = 0;
};

}  // namespace

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, const std::string& label,
                                              std::vector<ContentProblem>& problems) {
    if (!CheckBytes(text, label, problems)) return std::nullopt;
    nlohmann::json root;
    DepthLimitedDom dom(root);
    bool ok = false;
    try {
        // The two trailing flags make text after the document an error and let comments be
        // skipped.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &dom,
                                       nlohmann::json::input_format_t::json, true, true);
    } catch (const nlohmann::json::exception& e) {
        problems.push_back({label, 0, "", "", std::string("malformed JSON: ") + e.what()});
        return std::nullopt;
    }
    // Must come before the test of ok: a depth stop also returns false but never calls
    // parse_error, so there would be no error text to show.
    if (dom.tooDeep) {
        problems.push_back({label, 0, "", "", TooDeep()});
        return std::nullopt;
    }
    if (!ok) {
        problems.push_back(SyntaxProblem(text, label, dom.errorByte, dom.error));
        return std::nullopt;
    }
    return root;
}

bool JsonFile::CheckBytes(std::string_view text, const std::string& label,
                          std::vector<ContentProblem>& problems) {
    // The library takes a NUL byte for the end of the text and would ignore what follows.
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return true;
    problems.push_back(
        {label, LineOf(text, nul), "", "", "malformed JSON: a NUL byte in the text"});
    return false;
}

std::string JsonFile::TooDeep() {
    return "nested deeper than " + std::to_string(kMaxDepth) + " levels of arrays and objects";
}

ContentProblem JsonFile::SyntaxProblem(std::string_view text, const std::string& label,
                                       std::size_t errorByte, std::string what) {
    // The byte is where the parser gave up; it counts from 1.
    std::size_t at = errorByte > 0 ? errorByte - 1 : 0;
    // Drop the library's "[json.exception.parse_error.101] parse error at line 1, ...:" lead.
    if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    return {label, LineOf(text, at), "", "", "malformed JSON: " + what};
}

int JsonFile::LineOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

}  // namespace engine
