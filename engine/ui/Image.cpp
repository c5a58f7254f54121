#include "engine/ui/Image.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<const Sprite> picture) {
    sprite = picture ? SpriteAsset::Of(std::move(picture)) : nullptr;
}

const Sprite* Image::GetSprite() const {
    return sprite ? sprite->GetSprite().get() : nullptr;
}

RectTransform* Image::GetRect() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine

KEYHOLE_ENUM(engine::FillMethod, None, Horizontal, Vertical, Radial)
KEYHOLE_ENUM(engine::FillOrigin, Bottom, Right, Top, Left)
KEYHOLE_REFLECT(engine::Image, engine::Component, FIELD(sprite), FIELD(color), FIELD(fillMethod),
                FIELD(fillAmount), FIELD(fillOrigin), FIELD(fillClockwise), FIELD(raycastTarget))
