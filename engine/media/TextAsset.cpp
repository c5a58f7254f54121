/*
 * Loads UTF-8 text into assets that are handed out as const. LoadFile checks the size on disk,
 * reads the bytes and passes them to FromText, which checks the size again, drops a leading
 * byte-order mark and validates the rest. A failure comes back as a null asset with an error text,
 * and LoadFile puts the path in front of what FromText reports.
 */
#include "engine/media/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// Offset of the first byte that is not well-formed UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included), or npos when the whole text is valid.
std::size_t FirstInvalidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        std::size_t extra = 0;
        // Allowed range of the second byte. E0, ED, F0 and F4 narrow it: ED A0 80 would encode the
        // surrogate U+D800 and fails because A0 is above 9F.
        unsigned char low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        // The last byte needed is at i + extra, so passing this check keeps the reads below inside
        // the text.
        if (i + extra >= n) return i;  // cut short
        if (s[i + 1] < low || s[i + 1] > high) return i;
        for (std::size_t k = 2; k <= extra; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += extra + 1;
    }
    return std::string::npos;
}

}  // namespace

TextAsset::LoadResult TextAsset::LoadFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, "cannot open text file '" + path + "': " + ec.message()};
    // Tested before reading, so an oversized file is not pulled into memory.
    if (size > kMaxBytes)
        return {nullptr,
                "text file '" + path + "' is larger than " + std::to_string(kMaxBytes) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, "cannot open text file '" + path + "'"};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {nullptr, "cannot read text file '" + path + "'"};
    LoadResult result = FromText(std::filesystem::path(path).stem().string(), std::move(text));
    if (!result.Ok()) result.error = "text file '" + path + "': " + result.error;
    return result;
}

TextAsset::LoadResult TextAsset::FromText(std::string name, std::string text) {
    if (text.size() > kMaxBytes)
        return {nullptr, "text is larger than " + std::to_string(kMaxBytes) + " bytes"};
    // The offset reported below counts from after a removed mark, 3 less than the offset in the
    // file.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (const std::size_t bad = FirstInvalidUtf8(text); bad != std::string::npos)
        return {nullptr, "not valid UTF-8 at byte " + std::to_string(bad)};
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<TextAsset> asset(new TextAsset());
    asset->name = std::move(name);
    asset->text = std::move(text);
    return {asset, {}};
}

}  // namespace engine
