/*
 * Draws a UI picture by one of three painter calls: a plain filled rectangle, nine slices, or a
 * sprite in a rectangle with optional fill and rotation. Draw first multiplies the image's colour
 * by the caller's tint, then picks the path from the sprite, the type and the fill method.
 * DrawnRect narrows the rectangle on the last path only.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/media/Sprite.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

namespace {

Color Multiply(Color a, Color b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Rgba ToRgba(Color c) {
    return Rgba::FromFloats(c.r, c.g, c.b, c.a);
}

// A white picture for plain images with a partial fill (the painter fills sprites only).
const Sprite& WhiteSprite() {
    // Built on first use and shared by every image that needs it; the tint gives it its colour.
    static const std::shared_ptr<Sprite> white = [] {
        ShapeDescription shape;
        shape.width = 8;
        shape.height = 8;
        return Sprite::FromShape(shape, "ui-white").sprite;
    }();
    return *white;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<const Sprite> picture) {
    sprite = picture ? SpriteAsset::Of(std::move(picture)) : nullptr;
}

const Sprite* Image::GetSprite() const {
    return sprite ? sprite->GetSprite().get() : nullptr;
}

RectTransform* Image::GetRect() const {
    return GetComponent<RectTransform>();
}

// A 200x100 sprite in a 300x300 rectangle has aspect 2, so it becomes 300x150, moved down by 75. A
// 100x200 sprite would first come out 600 high, so the height is cut to 300 and the width becomes
// 150. The size checks also keep the division from meeting a zero height.
ScreenRect Image::DrawnRect(const ScreenRect& rect) const {
    const Sprite* picture = GetSprite();
    if (!preserveAspect || type != ImageType::Simple || !picture || picture->Width() <= 0 ||
        picture->Height() <= 0 || rect.width <= 0.0f || rect.height <= 0.0f)
        return rect;
    const float aspect =
        static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
    float w = rect.width, h = rect.width / aspect;
    if (h > rect.height) {
        h = rect.height;
        w = rect.height * aspect;
    }
    return ScreenRect{rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

void Image::Draw(Painter& painter, const UiPlacement& placement, Color tint) const {
    const Color tinted = Multiply(color, tint);
    const ScreenRect& rect = placement.rect;
    if (tinted.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const Sprite* picture = GetSprite();
    const bool partial = fillMethod != FillMethod::None;
    if (!picture && !partial) {
        painter.FillRect(rect, ToRgba(tinted));
        return;
    }
    // A partial fill takes precedence over slicing: such an image goes on to the stretched path
    // below. The placement's unit size scales the border from sprite pixels to screen pixels, and
    // only its magnitude matters here.
    if (picture && type == ImageType::Sliced && !partial) {
        painter.DrawSpriteSliced(*picture, rect, sliceBorder, std::abs(placement.unitY),
                                 ToRgba(tinted));
        return;
    }
    SpriteDraw draw;
    draw.tint = ToRgba(tinted);
    draw.fill = fillMethod;
    draw.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    draw.fillOrigin = fillOrigin;
    draw.fillClockwise = fillClockwise;
    // Spinners turn their object; UI layout ignores the rest of the transform.
    if (const Transform* t = GetTransform()) draw.rotation = t->EulerAngles().z;
    // An amount of 0 hides the image only when a fill method is set; with None the amount does not
    // stop the drawing.
    if (partial && draw.fillAmount <= 0.0f) return;
    painter.DrawSpriteInRect(picture ? *picture : WhiteSprite(), DrawnRect(rect), draw);
}

}  // namespace engine

KEYHOLE_ENUM(engine::FillMethod, None, Horizontal, Vertical, Radial)
KEYHOLE_ENUM(engine::FillOrigin, Bottom, Right, Top, Left)
KEYHOLE_ENUM(engine::ImageType, Simple, Sliced)
KEYHOLE_REFLECT(engine::Image, engine::Component, FIELD(sprite), FIELD(type), FIELD(sliceBorder),
                FIELD(preserveAspect), FIELD(color), FIELD(fillMethod), FIELD(fillAmount),
                FIELD(fillOrigin), FIELD(fillClockwise), FIELD(raycastTarget))
