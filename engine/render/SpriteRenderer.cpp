/*
 * Turns an object's transform, colour and flip flags into one sprite draw in screen pixels, and
 * leaves out sprites that cannot show. The picture comes from the held asset, both for drawing and
 * for decoding ahead.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderView.h"

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> picture) {
    sprite = picture ? SpriteAsset::Of(std::move(picture)) : nullptr;
}

const Sprite* SpriteRenderer::GetSprite() const {
    return sprite ? sprite->GetSprite().get() : nullptr;
}

void SpriteRenderer::AddPictures(std::vector<std::shared_ptr<const Sprite>>& out) const {
    if (sprite && sprite->GetSprite()) out.push_back(sprite->GetSprite());
}

void SpriteRenderer::Draw(Painter& painter, const RenderView& view) const {
    const Sprite* picture = GetSprite();
    const Transform* t = GetTransform();
    if (!picture || !t || color.a <= 0.0f) return;
    const Vec3 scale = t->LossyScale();
    // Screen pixels per sprite pixel: a view at 100 pixels per unit and a sprite at 50 give 2.
    const float k = view.pixelsPerUnit / picture->PixelsPerUnit();
    SpriteDraw draw;
    const Vec2 at = view.ToScreen(t->Position());
    draw.position = ScreenPoint{at.x, at.y};
    // A flip reverses the sign, so it cancels out a negative object scale.
    draw.scaleX = k * scale.x * (flipX ? -1.0f : 1.0f);
    draw.scaleY = k * scale.y * (flipY ? -1.0f : 1.0f);
    draw.rotation = t->EulerAngles().z;
    draw.tint = ToRgba(color);
    // Skip what lies wholly off screen; the reach covers any rotation about the pivot.
    const float reach = std::hypot(static_cast<float>(picture->Width()) * std::abs(draw.scaleX),
                                   static_cast<float>(picture->Height()) * std::abs(draw.scaleY));
    // The reach is the whole diagonal because the pivot may sit in a corner. A 30 x 40 sprite at
    // scale 1 reaches 50 pixels: at x = -51 it is skipped, at -50 still drawn.
    if (at.x + reach < 0.0f || at.y + reach < 0.0f || at.x - reach > view.width ||
        at.y - reach > view.height)
        return;
    painter.DrawSprite(*picture, draw);
}

}  // namespace engine

KEYHOLE_REFLECT(engine::SpriteRenderer, engine::Renderer, FIELD(sprite), FIELD(color), FIELD(flipX),
                FIELD(flipY))
