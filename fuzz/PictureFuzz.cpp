// The picture decoder (icons and every PNG or JPEG the game reads).
#include <span>

#include "FuzzTarget.h"
#include "engine/media/PixelBuffer.h"

KEYHOLE_FUZZ_TARGET(picture) {
    fuzz::QuietLog();
    const engine::PixelBufferResult result = engine::PixelBuffer::Decode(std::span(data, size));
    if (result) {
        const engine::PixelBuffer& image = result.pixels;
        fuzz::Check(!image.IsEmpty(), "a decoded picture has pixels");
        fuzz::Check(
            image.Bytes().size() == static_cast<std::size_t>(image.Width()) * image.Height() * 4,
            "a decoded picture has 4 bytes per pixel");
    }
    return 0;
}
