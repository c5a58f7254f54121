#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/Sprite.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

Color Multiply(Color a, Color b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A white picture for plain images with a partial fill (the painter fills sprites only).
const Sprite& WhiteSprite() {
    static const std::shared_ptr<Sprite> white = [] {
        ShapeDescription shape;
        shape.width = 8;
        shape.height = 8;
        return Sprite::FromShape(shape, "ui-white").sprite;
    }();
    return *white;
}

void TextAlignment(TextAnchor anchor, TextStyle& style) {
    const int i = static_cast<int>(anchor);
    const int column = i % 3;
    const int row = i / 3;
    style.align = column == 0   ? TextAlign::Left
                  : column == 1 ? TextAlign::Center
                                : TextAlign::Right;
    style.vAlign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
}

void DrawImage(const Image& image, Color tint, const ScreenRect& rect, Painter& painter) {
    const Color colour = Multiply(image.color, tint);
    if (colour.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const Sprite* picture = image.GetSprite();
    const bool partial = image.fillMethod != FillMethod::None;
    if (!picture && !partial) {
        painter.FillRect(rect, SceneRenderer::ToRgba(colour));
        return;
    }
    SpriteDraw draw;
    draw.tint = SceneRenderer::ToRgba(colour);
    draw.fill = image.fillMethod;
    draw.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    draw.fillOrigin = image.fillOrigin;
    draw.fillClockwise = image.fillClockwise;
    if (partial && draw.fillAmount <= 0.0f) return;
    painter.DrawSpriteInRect(picture ? *picture : WhiteSprite(), rect, draw);
}

void DrawText(const Text& text, const UiPlacement& placement, Painter& painter) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    TextStyle style;
    style.size = text.fontSize * placement.unitY;
    if (style.size < 1.0f) return;
    style.colour = SceneRenderer::ToRgba(text.color);
    TextAlignment(text.alignment, style);
    style.wrapWidth = placement.rect.width;
    painter.DrawTextInRect(text.text, placement.rect, style);
}

[[maybe_unused]] const bool installed = [] {
    SceneRenderer::AddScreenLayer(&CanvasRenderer::DrawAll);
    return true;
}();

}  // namespace

void CanvasRenderer::Draw(const Canvas& canvas, Painter& painter) {
    // Tints of the images that buttons of this canvas target.
    std::vector<std::pair<const Image*, Color>> tints;
    for (const Button* b : canvas.GetObject()->GetComponentsInChildren<Button>()) {
        if (!b->IsActiveAndEnabled()) continue;
        if (const Image* target = b->TargetImage()) tints.emplace_back(target, b->CurrentTint());
    }
    auto tintOf = [&](const Image* image) {
        for (const auto& [target, tint] : tints)
            if (target == image) return tint;
        return Color::White();
    };
    UiTree::Walk(canvas, painter.Width(), painter.Height(),
                 [&](Object& object, const UiPlacement& placement) {
                     for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                         const Component* c = object.GetComponentAt(i);
                         if (!c->Enabled()) continue;
                         if (const auto* image = dynamic_cast<const Image*>(c))
                             DrawImage(*image, tintOf(image), placement.rect, painter);
                         else if (const auto* text = dynamic_cast<const Text*>(c))
                             DrawText(*text, placement, painter);
                     }
                 });
}

void CanvasRenderer::DrawAll(const World& world, Painter& painter) {
    for (const Canvas* canvas : Canvas::ActiveCanvases(world)) Draw(*canvas, painter);
}

}  // namespace engine
