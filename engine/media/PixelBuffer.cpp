#include "engine/media/PixelBuffer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Larger pictures than this are refused rather than decoded: no sprite or screenshot needs them.
constexpr int kMaxSide = 16384;

}  // namespace

PixelBuffer::PixelBuffer(int w, int h, Rgba fill) {
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = fill.r;
        bytes[i + 1] = fill.g;
        bytes[i + 2] = fill.b;
        bytes[i + 3] = fill.a;
    }
}

Rgba PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Rgba{0, 0, 0, 0};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgba{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

void PixelBuffer::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    bytes[i] = c.r;
    bytes[i + 1] = c.g;
    bytes[i + 2] = c.b;
    bytes[i + 3] = c.a;
}

PixelBufferResult PixelBuffer::Decode(std::span<const std::uint8_t> data) {
    PixelBufferResult result;
    if (data.empty()) {
        result.error = "image data is empty";
        return result;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) {
        result.error = std::string("cannot read image data: ") + SDL_GetError();
        return result;
    }
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (!decoded) {
        result.error = std::string("cannot decode image: ") + IMG_GetError();
        return result;
    }
    if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
        result.error =
            "image is too large: " + std::to_string(decoded->w) + "x" + std::to_string(decoded->h);
        SDL_FreeSurface(decoded);
        return result;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        result.error = std::string("cannot convert image: ") + SDL_GetError();
        return result;
    }
    PixelBuffer out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.bytes.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    src + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    result.pixels = std::move(out);
    return result;
}

PixelBufferResult PixelBuffer::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PixelBufferResult{{}, "cannot open image file " + path.string()};
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    PixelBufferResult result = Decode(data);
    if (!result.Ok()) result.error = path.string() + ": " + result.error;
    return result;
}

}  // namespace engine
