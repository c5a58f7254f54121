#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/media/PixelBuffer.h"
#include "engine/media/Sprite.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

const std::filesystem::path kPictures =
    std::filesystem::path(KEYHOLE_SOURCE_DIR) / "tests/engine/media/fixtures/pictures";

std::vector<std::uint8_t> Bytes(const std::string& name) {
    std::ifstream in(kPictures / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PixelBufferTest, PngAndJpegDecodeByTheirSignatureWhateverTheName) {
    PixelBufferResult png = PixelBuffer::LoadFile(kPictures / "good.png");
    ASSERT_TRUE(png.Ok()) << png.error;
    EXPECT_EQ(png.pixels.Width(), 4);
    EXPECT_EQ(png.pixels.Height(), 2);
    EXPECT_EQ(png.pixels.At(3, 1), (Rgba{255, 0, 0, 255}));

    PixelBufferResult jpeg = PixelBuffer::Decode(Bytes("good.jpg"));
    ASSERT_TRUE(jpeg.Ok()) << jpeg.error;
    EXPECT_EQ(jpeg.pixels.Width(), 4);
    EXPECT_GT(jpeg.pixels.At(0, 0).r, 150);

    // The damage checks read every scan's tables: progressive and subsampled pictures pass them.
    for (const char* name : {"progressive.jpg", "subsampled.jpg"}) {
        PixelBufferResult other = PixelBuffer::Decode(Bytes(name));
        ASSERT_TRUE(other.Ok()) << name << ": " << other.error;
        EXPECT_EQ(other.pixels.Width(), 64) << name;
        EXPECT_EQ(other.pixels.Height(), 48) << name;
    }

    // The bytes decide, not the name: a JPEG under a .png name is still a JPEG.
    EXPECT_EQ(PixelBuffer::FormatOf(Bytes("good.jpg")), "JPEG");
    EXPECT_EQ(PixelBuffer::FormatOf(Bytes("good.png")), "PNG");
    EXPECT_EQ(PixelBuffer::FormatOf(Bytes("gif_named.png")), "");
}

// Each damaged or foreign file is refused with its reason, before any pixel is made.
TEST(PixelBufferTest, ForeignDamagedEmptyAndOversizedPicturesAreRefused) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"gif_named.png", "not a PNG or JPEG picture"},
        {"xcf_named.png", "not a PNG or JPEG picture"},
        {"text_named.jpg", "not a PNG or JPEG picture"},
        {"truncated.png", "damaged PNG picture (an image data chunk runs past the end"},
        {"image_data_claims_a_gigabyte.png", "an image data chunk runs past the end"},
        {"huge_side.png", "image is too large"},
        {"huge_area.png", "image is too large: 8000x8000"},
        {"huge.jpg", "image is too large: 8000x8000"},
        {"no_pixels.png", "the picture has no pixels"},
        {"no_pixels.jpg", "the picture has no pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PixelBufferResult r = PixelBuffer::LoadFile(kPictures / c.file);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.pixels.IsEmpty());
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;

        SpriteResult sprite = Sprite::LoadFile(kPictures / c.file);
        EXPECT_FALSE(sprite.Ok());
        EXPECT_NE(sprite.Error().find(c.reason), std::string::npos) << sprite.Error();
    }
    EXPECT_FALSE(PixelBuffer::Decode({}).Ok());
}

// An empty image data chunk is legal and carries nothing; the decoder once copied the first one
// from a null pointer. Wherever it stands, the picture decodes as without it.
TEST(PixelBufferTest, EmptyImageDataChunksDecodeAsWithoutThem) {
    const std::vector<std::uint8_t> good = Bytes("good.png");
    const PixelBufferResult plain = PixelBuffer::Decode(good);
    ASSERT_TRUE(plain.Ok()) << plain.error;
    const std::uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    const std::size_t afterHeader = 8 + 12 + 13, beforeEnd = good.size() - 12;
    for (const std::size_t at : {afterHeader, beforeEnd}) {
        SCOPED_TRACE(at);
        std::vector<std::uint8_t> bytes = good;
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::begin(empty),
                     std::end(empty));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::begin(empty),
                     std::end(empty));
        const PixelBufferResult r = PixelBuffer::Decode(bytes);
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.pixels.Bytes(), plain.pixels.Bytes());
    }
}

// A file larger than any picture allowed is refused before it is read (a sparse file costs
// nothing to make).
TEST(PixelBufferTest, AnOversizedFileIsNotRead) {
    testing_support::ScratchFolder folder;
    const auto file = folder.Write("big.png", "");
    std::filesystem::resize_file(file, 65u * 1024 * 1024);
    PixelBufferResult r = PixelBuffer::LoadFile(file);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find("image file is too large"), std::string::npos) << r.error;
    SpriteResult sprite = Sprite::LoadFile(file);
    EXPECT_NE(sprite.Error().find("image file is too large"), std::string::npos) << sprite.Error();
}

}  // namespace
}  // namespace engine
