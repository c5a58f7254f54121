#pragma once

#include <filesystem>
#include <string>

#include "engine/media/PixelBuffer.h"

namespace engine {

class Painter;

/// The outcome of writing a picture: empty error when it was written.
struct SaveResult {
    std::string error;
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

/// Writes drawn frames and other pictures to PNG or JPEG files.
class Screenshot {
  public:
    enum class Format { None, Png, Jpeg };

    /// The format a file name asks for: ".png", or ".jpg"/".jpeg" (any case); None otherwise.
    static Format FormatFor(const std::filesystem::path& path);
    /// Writes `pixels` in the format the name of `path` asks for; other names are refused.
    static SaveResult Save(const PixelBuffer& pixels, const std::filesystem::path& path);
    /// Writes `pixels` as a PNG at `path`, through a temporary file renamed into place, so a failed
    /// write never leaves a half-written picture under the final name.
    static SaveResult SavePng(const PixelBuffer& pixels, const std::filesystem::path& path);
    /// Writes `pixels` as a JPEG (quality 90) the same way.
    static SaveResult SaveJpeg(const PixelBuffer& pixels, const std::filesystem::path& path);
    /// Captures what `painter` has drawn so far and writes it (Save).
    static SaveResult Take(const Painter& painter, const std::filesystem::path& path);
};

}  // namespace engine
