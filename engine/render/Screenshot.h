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

/// Writes drawn frames and other pictures to PNG files.
class Screenshot {
  public:
    /// Writes `pixels` as a PNG at `path`, through a temporary file renamed into place, so a failed
    /// write never leaves a half-written picture under the final name.
    static SaveResult SavePng(const PixelBuffer& pixels, const std::filesystem::path& path);
    /// Captures what `painter` has drawn so far and writes it as a PNG.
    static SaveResult Take(const Painter& painter, const std::filesystem::path& path);
};

}  // namespace engine
