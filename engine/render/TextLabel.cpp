/*
 * Draws a label by turning its world-unit sizes into pixels for Painter::DrawText, so camera zoom
 * and object scale both change the font size.
 */
#include "engine/render/TextLabel.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderView.h"

namespace engine {

void TextLabel::Draw(Painter& painter, const RenderView& view) const {
    const Transform* t = GetTransform();
    if (!t || text.empty() || color.a <= 0.0f) return;
    const Vec3 scale = t->LossyScale();
    TextStyle style;
    // Size 0.5 at 72 pixels per unit and scale 2 gives 72 pixels.
    style.size = size * view.pixelsPerUnit * scale.y;
    // Also catches a zero or negative vertical scale.
    if (style.size < 1.0f) return;
    style.color = ToRgba(color);
    style.align = alignment;
    style.vAlign = TextVAlign::Middle;
    // Wrapping follows the horizontal scale, while 0 stays 0 and means no wrapping.
    style.wrapWidth = wrapWidth > 0.0f ? wrapWidth * view.pixelsPerUnit * scale.x : 0.0f;
    style.rotation = t->EulerAngles().z;
    const Vec2 at = view.ToScreen(t->Position());
    painter.DrawText(text, ScreenPoint{at.x, at.y}, style);
}

}  // namespace engine

KEYHOLE_ENUM(engine::TextAlign, Left, Center, Right)
KEYHOLE_REFLECT(engine::TextLabel, engine::Renderer, FIELD(text), FIELD(color), FIELD(size),
                FIELD(alignment), FIELD(wrapWidth))
