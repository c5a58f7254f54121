/*
 * Saves pictures to files and loads them back, to check that the pixels, the alpha, the format
 * chosen by name and the error results are right. Files go into a temporary folder named after the
 * running test, which each test removes at its end. PNG results are compared byte for byte, JPEG
 * ones only within a tolerance.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/Painter.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

// Creates the folder as a side effect, even when only the path is wanted. Works only inside a
// running test, since current_test_info() is null elsewhere. The test's name in the folder keeps
// tests run in parallel from deleting each other's files.
std::filesystem::path TempPath(const char* leaf) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("keyhole-shot-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    return dir / leaf;
}

TEST(ScreenshotTest, DrawnFrameRoundTripsThroughPng) {
    PainterResult r = Painter::CreateHeadless(64, 32);
    ASSERT_TRUE(r.Ok()) << r.error;
    Painter& painter = *r.painter;
    painter.Clear(Rgba{10, 20, 30, 255});
    painter.FillRect(ScreenRect{0, 0, 8, 8}, Rgba{255, 0, 0, 255});
    painter.DrawText("ok", ScreenPoint{40, 16},
                     TextStyle{.size = 14, .color = Rgba{255, 255, 255, 255}});

    const auto path = TempPath("frame.png");
    ASSERT_TRUE(Screenshot::Take(painter, path).Ok());
    // No temporary file may be left beside the picture after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    PixelBufferResult back = PixelBuffer::LoadFile(path);
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.pixels.Width(), 64);
    EXPECT_EQ(back.pixels.Height(), 32);
    // Nothing is drawn after the save, so a fresh capture must equal the file exactly; PNG loses
    // nothing.
    EXPECT_EQ(back.pixels.Bytes(), painter.Capture().Bytes());
    // Row 0 is on top, so row 29 of 32 is screen y = 32 - 1 - 29 = 2, inside the 8x8 square.
    EXPECT_EQ(back.pixels.At(2, 29), (Rgba{255, 0, 0, 255}));  // bottom-left corner on screen
    std::filesystem::remove_all(path.parent_path());
}

// The file holds the format its name asks for; a name of another kind writes nothing.
TEST(ScreenshotTest, TheNameChoosesPngOrJpeg) {
    PixelBuffer pixels(16, 8, Rgba{200, 40, 40, 255});
    struct Case {
        const char* name;
        std::string signature;  // empty: refused
    };
    // The ending is matched without regard to case, and only the last one counts, so
    // "shot.png.txt" is refused.
    const Case cases[] = {{"shot.png", "\x89PNG"},
                          {"shot.JPG", "\xFF\xD8\xFF"},
                          {"shot.jpeg", "\xFF\xD8\xFF"},
                          {"shot.bmp", ""},
                          {"shot", ""},
                          {"shot.png.txt", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = TempPath(c.name);
        const SaveResult saved = Screenshot::Save(pixels, path);
        if (c.signature.empty()) {
            EXPECT_FALSE(saved.Ok());
            EXPECT_NE(saved.error.find(".png, .jpg or .jpeg"), std::string::npos) << saved.error;
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        ASSERT_TRUE(saved.Ok()) << saved.error;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // Sized to the signature, so only the leading bytes that mark the format are read and
        // compared.
        std::string head(c.signature.size(), '\0');
        EXPECT_EQ(std::fread(head.data(), 1, head.size(), f), head.size());
        std::fclose(f);
        EXPECT_EQ(head, c.signature);
        PixelBufferResult back = PixelBuffer::LoadFile(path);
        ASSERT_TRUE(back.Ok()) << back.error;
        EXPECT_EQ(back.pixels.Width(), 16);
        // JPEG is lossy, so the red value may drift a little even in a picture of one colour.
        EXPECT_NEAR(back.pixels.At(3, 3).r, 200, 8);
    }
    std::filesystem::remove_all(TempPath("x").parent_path());
}

TEST(ScreenshotTest, TranslucentPixelsKeepTheirAlpha) {
    // An alpha of 4 makes this strict: had the colours been multiplied by alpha on the way, 3 * 4
    // / 255 would round to 0 and the colour would be lost.
    PixelBuffer pixels(3, 2, Rgba{1, 2, 3, 4});
    pixels.Set(2, 1, Rgba{200, 100, 50, 128});
    const auto path = TempPath("alpha.png");
    ASSERT_TRUE(Screenshot::SavePng(pixels, path).Ok());
    PixelBufferResult back = PixelBuffer::LoadFile(path);
    ASSERT_TRUE(back.Ok()) << back.error;
    EXPECT_EQ(back.pixels.Bytes(), pixels.Bytes());
    std::filesystem::remove_all(path.parent_path());
}

TEST(ScreenshotTest, UnwritablePlacesAndEmptyPicturesAreErrors) {
    SaveResult missingDir = Screenshot::SavePng(PixelBuffer(2, 2), "/nonexistent-dir/x/shot.png");
    EXPECT_FALSE(missingDir.Ok());
    // The message has to name the path that could not be written.
    EXPECT_NE(missingDir.error.find("/nonexistent-dir/x/shot.png"), std::string::npos)
        << missingDir.error;
    // TempPath has created the folder, so the failure comes from the empty picture and not from a
    // missing place.
    EXPECT_FALSE(Screenshot::SavePng(PixelBuffer(), TempPath("empty.png")).Ok());
    EXPECT_FALSE(std::filesystem::exists(TempPath("empty.png")));
    std::filesystem::remove_all(TempPath("empty.png").parent_path());

    EXPECT_FALSE(PixelBuffer::LoadFile("/nonexistent.png").Ok());
    const std::uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(PixelBuffer::Decode(junk).Ok());
}

}  // namespace
}  // namespace engine
