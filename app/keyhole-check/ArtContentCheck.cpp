/*
 * Checks the SVG sources and the sprites drawn from them in two passes. The first expands each
 * source's includes, has librsvg read the result, and records its size and newest time under its
 * path relative to the content folder. The second walks the JSON files under assets/, looks up by
 * that path the source each "svg" entry names, and compares it with the baked picture. Problems
 * are appended to the caller's list and the walk goes on, so one bad file does not hide the next.
 * Initialising the constant at the end registers the check.
 */
#include "ArtContentCheck.h"

#include <librsvg/rsvg.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <system_error>

#include "engine/content/BakedArt.h"
#include "engine/content/ContentPath.h"
#include "engine/media/PixelBuffer.h"

namespace {

namespace fs = std::filesystem;

struct Size {
    int width = 0;
    int height = 0;
};

// Serves text and pictures alike, so it opens in binary and the bytes arrive unchanged. A file
// that cannot be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Works on the paths alone, without touching the disk, and uses forward slashes:
// content/art/hand.svg under content gives art/hand.svg. Source names and sprite entries can be
// matched only because both have this form.
std::string Relative(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).generic_string();
}

// A source as the bake sees it: its `<?include NAME?>` lines replaced by the pieces they name
// (scripts/bake-art does the same), with the newest time of every file that went into it.
struct Expanded {
    std::string text;
    fs::file_time_type newest;
    std::vector<std::string> errors;
};

// Includes go one level deep: a piece is copied in as it stands, and its own include lines are not
// expanded. A refused include adds an error and no text, and the rest is still expanded.
Expanded Expand(const fs::path& source, const std::string& text, const fs::path& contentDir) {
    // The whole line must match, so an include that shares its line with other markup stays plain
    // text. The trailing white space also takes the carriage return of a CRLF file.
    static const std::regex include(R"(^\s*<\?include\s+([A-Za-z0-9_./-]+)\s*\?>\s*$)");
    const fs::path art = contentDir / "art";
    Expanded out;
    std::error_code ec;
    out.newest = fs::last_write_time(source, ec);
    std::size_t start = 0;
    // The <= lets a last line without a newline through and ends the loop after it. For "a\nb"
    // start goes 0, 2, 4 and stops, as 4 is past the size of 3. A text that ends in a newline
    // gains one blank line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        std::smatch m;
        if (std::regex_match(line, m, include)) {
            const std::string name = m[1];
            const fs::path piece = art / name;
            std::optional<std::string> body;
            if (name.find("..") == std::string::npos &&
                engine::ContentPath::Outside(art, piece).empty())
                body = ReadText(piece);
            if (!body) {
                out.errors.push_back("include '" + name + "' is not a file under art/");
            } else {
                out.text += *body;
                // Keeps the source's next line from joining the piece's last one.
                if (!body->ends_with('\n')) out.text += '\n';
                const auto time = fs::last_write_time(piece, ec);
                // An edited piece makes the whole source count as new, so a picture baked before
                // that edit is reported as stale.
                if (!ec && time > out.newest) out.newest = time;
            }
        } else {
            out.text += line;
            out.text += '\n';
        }
        start = end + 1;
    }
    return out;
}

// Files an SVG links to (href="..." that is not a fragment or inline data), which librsvg
// would open relative to the source.
std::vector<std::string> LinkedFiles(const std::string& text) {
    static const std::regex href(R"((?:xlink:)?href\s*=\s*["']([^"']*)["'])");
    std::vector<std::string> files;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), href);
         it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        // Of "#glow", "data:image/png;base64,..." and "wood.png", only the last names a file.
        if (target.empty() || target[0] == '#' || target.starts_with("data:")) continue;
        files.push_back(target);
    }
    return files;
}

// librsvg's reading of the expanded source: its pixel size, or its message.
struct Reading {
    std::optional<Size> size;
    std::string error;
};

Reading ReadSvg(const std::string& text) {
    Reading r;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                   text.size(), &error);
    if (!handle) {
        r.error = error && error->message ? error->message : "unknown error";
        // Trailing white space is trimmed because the message becomes the end of a problem line.
        // The cast matters: isspace is undefined for a negative char.
        while (!r.error.empty() && std::isspace(static_cast<unsigned char>(r.error.back())))
            r.error.pop_back();
        if (error) g_error_free(error);
        return r;
    }
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
        r.size = Size{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    else
        r.error = "no width and height in pixels, so the bake cannot tell its size";
    g_object_unref(handle);
    return r;
}

// The width and height in a baked PNG's or JPEG's header.
std::optional<Size> PictureSize(const fs::path& file) {
    // Must outlive the SizeOf call, whose span points into this string.
    std::optional<std::string> bytes = ReadText(file);
    Size size;
    if (!bytes ||
        !engine::PixelBuffer::SizeOf(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
            size.width, size.height))
        return std::nullopt;
    return size;
}

std::string SizeText(Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// What the first pass learned about one source. The size stays empty when the source could not be
// read, and the second pass then skips the size comparison instead of reporting the same file
// twice.
struct Source {
    bool present = false;
    std::optional<Size> size;
    fs::file_time_type newest;
};

// Reads every source under art/ once, reporting what librsvg or the include step refuses.
std::map<std::string, Source> ReadSources(const fs::path& contentDir,
                                          std::vector<engine::ContentProblem>& problems) {
    std::map<std::string, Source> sources;
    std::error_code ec;
    const fs::path art = contentDir / "art";
    if (!fs::is_directory(art, ec)) return sources;
    // The error-code forms do not throw on file system errors; the walk simply ends when a folder
    // cannot be opened or advanced through.
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
        const std::string name = Relative(it->path(), contentDir);
        Source& source = sources[name];
        // Set before the file is read, so an unreadable source still counts as present and its
        // size is not taken from the baked picture.
        source.present = true;
        std::optional<std::string> text = ReadText(it->path());
        if (!text) {
            problems.push_back({name, 0, "", "", "cannot read the file"});
            continue;
        }
        Expanded expanded = Expand(it->path(), *text, contentDir);
        source.newest = expanded.newest;
        for (const std::string& e : expanded.errors) problems.push_back({name, 0, "", "", e});
        for (const std::string& link : LinkedFiles(expanded.text)) {
            // A link is resolved from the source's own folder and may reach anywhere in the
            // content folder, whereas an include must stay under art/. Absolute links are caught
            // first, because joining one to a folder would discard the folder.
            const std::string outside =
                fs::path(link).is_absolute()
                    ? "an absolute path"
                    : engine::ContentPath::Outside(contentDir, it->path().parent_path() / link);
            if (!outside.empty())
                problems.push_back({name, 0, "", "", "links to " + link + ": " + outside});
        }
        Reading reading = ReadSvg(expanded.text);
        if (!reading.error.empty())
            problems.push_back({name, 0, "", "", "librsvg cannot read it: " + reading.error});
        source.size = reading.size;
    }
    return sources;
}

}  // namespace

void ArtContentCheck::Run(const engine::ContentCheckContext& context,
                          std::vector<engine::ContentProblem>& problems) {
    const fs::path& contentDir = context.contentDir;
    std::map<std::string, Source> sources = ReadSources(contentDir, problems);
    std::error_code ec;
    const fs::path assets = contentDir / "assets";
    if (!fs::is_directory(assets, ec)) return;
    for (auto it = fs::recursive_directory_iterator(assets, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::optional<std::string> text = ReadText(it->path());
        // A cheap text search that spares parsing the many JSON files without an "svg" entry.
        if (!text || text->find("\"svg\"") == std::string::npos) continue;
        // With exceptions off, malformed JSON gives a discarded value, which is not an object and
        // is skipped on the next line.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object() || !j.contains("svg") || !j["svg"].is_string()) continue;
        const std::string file = Relative(it->path(), contentDir);
        const fs::path svg = j["svg"].get<std::string>();
        // A path out of the content folder is the loader's problem, reported by the asset check.
        if (svg.is_absolute() ||
            !engine::ContentPath::Outside(contentDir, contentDir / svg).empty())
            continue;
        std::optional<Size> drawn;
        if (const auto& s = j.value("size", nlohmann::json());
            s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number())
            drawn = Size{s[0].get<int>(), s[1].get<int>()};
        // Normalised to match the map's keys: art/./hand.svg finds art/hand.svg.
        const std::string name = svg.lexically_normal().generic_string();
        const auto source = sources.find(name);
        const bool present = source != sources.end() && source->second.present;
        const engine::BakedArt::Found baked = engine::BakedArt::Find(contentDir, svg);
        if (baked.file.empty()) continue;  // the asset check reports the missing picture
        if (present && fs::last_write_time(baked.file, ec) < source->second.newest)
            problems.push_back({file, 0, "", "svg",
                                "the baked picture " + baked.file.string() +
                                    " is older than its source; build the game to bake it again"});
        // The size it is baked at: the source's own, else (an installed game) the picture's.
        std::optional<Size> made = present ? source->second.size : PictureSize(baked.file);
        // Without both sizes there is nothing to compare.
        if (!drawn || !made) continue;
        // One side too large is enough, and this case wins over the next: 128x32 baked for 64x64
        // drawn is reported as larger, not smaller.
        if (made->width > drawn->width || made->height > drawn->height)
            problems.push_back({file, 0, "", "size",
                                name + " is baked at " + SizeText(*made) +
                                    ", larger than the size drawn, " + SizeText(*drawn)});
        else if (made->width < drawn->width || made->height < drawn->height)
            problems.push_back({file, 0, "", "size",
                                name + " is baked at " + SizeText(*made) +
                                    ", smaller than the size drawn, " + SizeText(*drawn) +
                                    ": it would be scaled up"});
    }
}

namespace {
const bool registered = engine::ContentChecker::Register("art", ArtContentCheck::Run);
}
