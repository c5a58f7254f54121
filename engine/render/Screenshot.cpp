#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <system_error>

#include "engine/render/Painter.h"

namespace engine {

SaveResult Screenshot::SavePng(const PixelBuffer& pixels, const std::filesystem::path& path) {
    if (pixels.IsEmpty())
        return SaveResult{"nothing to write to " + path.string() + ": the picture is empty"};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels.Bytes().data()), pixels.Width(), pixels.Height(), 32,
        pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return SaveResult{std::string("cannot wrap the picture: ") + SDL_GetError()};
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int rc = IMG_SavePNG(surface, temp.c_str());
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

SaveResult Screenshot::Take(const Painter& painter, const std::filesystem::path& path) {
    PixelBuffer pixels = painter.Capture();
    if (pixels.IsEmpty()) return SaveResult{"cannot capture the frame for " + path.string()};
    return SavePng(pixels, path);
}

}  // namespace engine
