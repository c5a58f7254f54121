// Sprites draw their labels with the default face; media knows no fonts, so this layer hands it
// the text drawing.
#include "engine/media/Sprite.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

PixelBuffer DrawLabelText(std::string_view text, Rgba color, int pixelSize, std::string& error) {
    FontResult font = Font::OpenDefault(pixelSize);
    if (!font) {
        error = font.error;
        return {};
    }
    PixelBuffer drawn = font.font->Render(text, color, TextAlign::Center);
    if (drawn.IsEmpty()) error = "the text drew nothing";
    return drawn;
}

[[maybe_unused]] const bool installed = [] {
    Sprite::SetLabelPainter(&DrawLabelText);
    return true;
}();

}  // namespace
}  // namespace engine
