#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/Rgba.h"

namespace engine {

struct PixelBufferResult;

/// An RGBA image in memory: 4 bytes per pixel, straight alpha, rows from the top down (image
/// order, as files store them).
class PixelBuffer {
  public:
    PixelBuffer() = default;
    /// A width x height image filled with `fill`.
    PixelBuffer(int width, int height, Rgba fill = Rgba{0, 0, 0, 0});

    /// Decodes a PNG or JPEG held in memory, chosen by its signature; other formats, damaged
    /// headers, pictures without pixels and oversized ones (by the header, before decoding) are
    /// refused with the reason.
    static PixelBufferResult Decode(std::span<const std::uint8_t> bytes);
    /// The size a PNG or JPEG states in its header, without decoding; false when `bytes` are
    /// not one or the header is damaged.
    static bool SizeOf(std::span<const std::uint8_t> bytes, int& width, int& height);
    /// "PNG" or "JPEG" by the signature of `bytes`, or "" for anything else.
    static std::string_view FormatOf(std::span<const std::uint8_t> bytes);
    /// Reads and decodes a PNG or JPEG file.
    static PixelBufferResult LoadFile(const std::filesystem::path& path);
    /// Every check Decode makes before decoding (format, header, size, damage it would trip on),
    /// without decoding: "" with the picture's size, or the reason Decode would refuse it.
    static std::string Inspect(std::span<const std::uint8_t> bytes, int& width, int& height);
    /// As Inspect, for a file (read whole); the reason names the file.
    static std::string InspectFile(const std::filesystem::path& path, int& width, int& height);

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsEmpty() const { return width == 0 || height == 0; }

    /// The pixel at column x, row y (row 0 at the top); transparent black outside the image.
    Rgba At(int x, int y) const;
    /// Sets one pixel; ignored outside the image.
    void Set(int x, int y, Rgba color);

    /// The raw bytes, row after row, 4 per pixel (R, G, B, A).
    const std::vector<std::uint8_t>& Bytes() const { return bytes; }
    std::vector<std::uint8_t>& Bytes() { return bytes; }

    /// Counts the pixels for which `pred(Rgba)` holds (handy in checks of drawn output).
    template <typename Pred>
    int CountIf(Pred pred) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }

  private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

/// A decoded image, or the reason there is none.
struct PixelBufferResult {
    PixelBuffer pixels;
    std::string error;
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

}  // namespace engine
