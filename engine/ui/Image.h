#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/Painter.h"

namespace engine {

class RectTransform;

/// A UI picture stretched over its RectTransform, tinted by `color`; without a sprite it is a
/// plain rectangle of `color` (panels, dimmers). A partial fill shows only part of it.
class Image : public Component {
  public:
    std::shared_ptr<const SpriteAsset> sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    /// 0..1 of the picture shown when fillMethod is not None.
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    /// Whether the image counts for IsPointerOverUI and catches button presses.
    bool raycastTarget = true;

    /// Sets the picture from a sprite made in code (nullptr clears it).
    void SetSprite(std::shared_ptr<const Sprite> picture);
    /// The picture, or nullptr.
    const Sprite* GetSprite() const;
    /// The element's layout, or nullptr when the object has none.
    RectTransform* GetRect() const;
};

}  // namespace engine
