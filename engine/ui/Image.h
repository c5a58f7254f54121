#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/media/SpriteAsset.h"
#include "engine/render/Painter.h"

namespace engine {

class RectTransform;
struct UiPlacement;

/// How an image covers its rectangle.
enum class ImageType {
    Simple,  ///< the picture stretched over the rectangle (or fitted, with preserveAspect)
    Sliced,  ///< nine slices: corners keep their size, edges and middle stretch (panels)
};

/// A UI picture stretched over its RectTransform, tinted by `color`; without a sprite it is a
/// plain rectangle of `color` (panels, dimmers). A partial fill shows only part of it. A sliced
/// image keeps `sliceBorder` sprite pixels at each side unstretched, one canvas unit per sprite
/// pixel, so a rounded panel scales to any size with round corners.
class Image : public Component {
  public:
    std::shared_ptr<const SpriteAsset> sprite;
    ImageType type = ImageType::Simple;
    /// Sliced: the corner size in sprite pixels (the same on all four sides).
    float sliceBorder = 0.0f;
    /// Simple: draw the picture as large as fits the rectangle with its own aspect, centred.
    bool preserveAspect = false;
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
    /// Where the picture lands inside `rect`: the rectangle itself, or with preserveAspect the
    /// largest centred rectangle of the sprite's aspect.
    ScreenRect DrawnRect(const ScreenRect& rect) const;
    /// Draws the image at `placement`, its colour multiplied by `tint` (a button's state).
    void Draw(Painter& painter, const UiPlacement& placement, Color tint) const;
};

}  // namespace engine
