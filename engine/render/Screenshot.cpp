/*
 * Writes pictures to disk. The public methods settle the format, from the file name or fixed by
 * the method, and all end in one helper that encodes into a temporary file and renames it.
 * Failures of encoding or renaming come back as text in the result.
 */
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cctype>
#include <system_error>

#include "engine/render/Painter.h"

namespace engine {

namespace {

SaveResult Write(const PixelBuffer& pixels, const std::filesystem::path& path,
                 Screenshot::Format format) {
    if (pixels.IsEmpty())
        return SaveResult{"nothing to write to " + path.string() + ": the picture is empty"};
    // The surface borrows the pixel memory instead of copying it, so `pixels` must outlive it; SDL
    // takes a non-const pointer, hence the cast. Rows are packed at 4 bytes a pixel, so 100 pixels
    // make a pitch of 400.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels.Bytes().data()), pixels.Width(), pixels.Height(), 32,
        pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return SaveResult{std::string("cannot wrap the picture: ") + SDL_GetError()};
    std::filesystem::path temp = path;
    // Appended to the full name (shot.png.tmp), which keeps the file in the target's directory,
    // where a rename can replace the target in one step. The encoder follows `format`, not this
    // name.
    temp += ".tmp";
    const int rc = format == Screenshot::Format::Jpeg ? IMG_SaveJPG(surface, temp.c_str(), 90)
                                                      : IMG_SavePNG(surface, temp.c_str());
    SDL_FreeSurface(surface);
    std::error_code ec;
    if (rc != 0) {
        std::filesystem::remove(temp, ec);
        return SaveResult{"cannot write " + path.string() + ": " + IMG_GetError()};
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return SaveResult{"cannot write " + path.string() + ": " + ec.message()};
    }
    return {};
}

}  // namespace

Screenshot::Format Screenshot::FormatFor(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // std::tolower is undefined for negative values, so a char goes through unsigned char first.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".png") return Format::Png;
    if (extension == ".jpg" || extension == ".jpeg") return Format::Jpeg;
    return Format::None;
}

SaveResult Screenshot::Save(const PixelBuffer& pixels, const std::filesystem::path& path) {
    const Format format = FormatFor(path);
    // Refused before any file is touched.
    if (format == Format::None)
        return SaveResult{"cannot write " + path.string() +
                          ": the name must end in .png, .jpg or .jpeg"};
    return Write(pixels, path, format);
}

SaveResult Screenshot::SavePng(const PixelBuffer& pixels, const std::filesystem::path& path) {
    return Write(pixels, path, Format::Png);
}

SaveResult Screenshot::SaveJpeg(const PixelBuffer& pixels, const std::filesystem::path& path) {
    return Write(pixels, path, Format::Jpeg);
}

SaveResult Screenshot::Take(const Painter& painter, const std::filesystem::path& path) {
    PixelBuffer pixels = painter.Capture();
    if (pixels.IsEmpty()) return SaveResult{"cannot capture the frame for " + path.string()};
    return Save(pixels, path);
}

}  // namespace engine
