#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Asset.h"

namespace engine {

/// The look of a UI (a data asset): the palette, the text sizes, the pictures of panels, buttons
/// and slots, and the dimmer behind popups. Elements take their part of it through ThemeStyle,
/// so changing the asset restyles every popup and screen that names it.
class Theme : public Asset {
  public:
    /// An image's look: a picture (drawn sliced when `sliceBorder` is above 0) or, without one,
    /// a plain rectangle of `color`.
    struct Look {
        std::shared_ptr<const SpriteAsset> sprite;
        float sliceBorder = 0.0f;
        Color color = Color::White();
    };
    /// A text's look: colour and size in canvas units; with best fit the size is the largest up
    /// to `size` (down to `minSize`) at which the text fits.
    struct Font {
        Color color = Color::Black();
        float size = 32.0f;
        float minSize = 16.0f;
        bool bestFit = true;
        float lineSpacing = 1.0f;
    };

    Color dimmer{0.0f, 0.0f, 0.0f, 0.6f};
    Look panel;
    Look button;
    Look secondaryButton;
    Look closeButton;
    Look bar;
    Look slot;
    Look hotspot;
    Font title;
    Font body;
    Font caption;
    Font buttonLabel;
    Font secondaryLabel;
    Font closeLabel;
    Font barText;
    Font hotspotLabel;
};

}  // namespace engine
