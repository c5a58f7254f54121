#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {

class Camera;
class World;

/// How a canvas turns canvas units into screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    ///< one canvas unit is `scaleFactor` pixels
    ScaleWithScreenSize,  ///< the reference resolution is stretched to the screen (see Scale)
};

/// Root of a UI tree. Every canvas covers the whole screen and is drawn over the cameras' scene,
/// canvases in sorting order (then creation order). The UI elements below it (RectTransform,
/// Image, Text, Button) are laid out in canvas units and drawn in hierarchy order, later on top;
/// a canvas below another canvas starts a tree of its own.
class Canvas : public Component {
  public:
    /// Camera the canvas is shown with (the game re-targets it when scenes change); kept as data,
    /// the canvas always covers the whole screen.
    Ref<Camera> renderCamera;
    /// Sorting layer name (kept for the game; canvases sort by sortingOrder only).
    std::string sortingLayerName = "Default";
    /// Higher draws later (on top) and is hit first.
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    /// Screen size the layout was authored for (ScaleWithScreenSize).
    Vec2 referenceResolution{1920.0f, 1080.0f};
    /// 0 follows the width, 1 the height, between blends them logarithmically.
    float matchWidthOrHeight = 0.5f;
    /// Pixels per canvas unit for ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// Pixels per canvas unit on a screen of `width` x `height` pixels.
    float ScaleFor(int width, int height) const;
    /// Pixels per canvas unit on the app's screen.
    float Scale() const;

    /// Active and enabled canvases of `world` (active and persistent scenes), in drawing order:
    /// by sortingOrder, then creation order.
    static std::vector<Canvas*> ActiveCanvases(const World& world);

    void OnCreate() override;
};

}  // namespace engine
