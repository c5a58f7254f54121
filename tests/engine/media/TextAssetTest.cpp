/*
 * Checks that a text asset keeps well-formed UTF-8 byte for byte, apart from a leading byte order
 * mark, whether it comes from a file or from memory. Malformed bytes and a path that cannot be
 * opened must come back as an error result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/media/TextAsset.h"

namespace engine {
namespace {

TEST(TextAssetTest, LoadsUtf8FileWithoutBomNamedAfterItsStem) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("keyhole_text_" + std::to_string(::getpid()) + "_intro.txt");
    // The stream is a temporary, so it is flushed and closed when this statement ends, before the
    // load. Binary mode keeps the \r\n as written.
    std::ofstream(path, std::ios::binary)
        << "\xEF\xBB\xBFXin ch\xC3\xA0o*Hello\r\n\xF0\x9F\x94\x91";
    auto result = TextAsset::LoadFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.asset->Text(), "Xin ch\xC3\xA0o*Hello\r\n\xF0\x9F\x94\x91");
    EXPECT_EQ(result.asset->Name(), "keyhole_text_" + std::to_string(::getpid()) + "_intro");

    auto empty = TextAsset::FromText("empty", "");
    ASSERT_TRUE(empty.Ok());
    EXPECT_EQ(empty.asset->Text(), "");
}

TEST(TextAssetTest, InvalidUtf8AndMissingFilesAreErrors) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Overlong forms hide a shorter character: C0 AF and E0 80 AF would both decode to 2F, a
    // slash. F4 90 80 80 would decode to 110000, one past the last code point.
    for (const Case& c :
         {Case{"lone continuation", "ab\x80"}, Case{"cut two-byte", "ab\xC3"},
          Case{"cut four-byte", "\xF0\x9F\x94"}, Case{"overlong slash", "\xC0\xAF"},
          Case{"overlong three-byte", "\xE0\x80\xAF"}, Case{"surrogate", "\xED\xA0\x80"},
          Case{"above U+10FFFF", "\xF4\x90\x80\x80"}, Case{"latin-1", "caf\xE9 noir"}}) {
        SCOPED_TRACE(c.what);
        auto result = TextAsset::FromText("x", c.bytes);
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find("UTF-8"), std::string::npos);
    }
    auto missing = TextAsset::LoadFile("/nonexistent/keyhole/dialog.txt");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("/nonexistent/keyhole/dialog.txt"), std::string::npos);
}

}  // namespace
}  // namespace engine
