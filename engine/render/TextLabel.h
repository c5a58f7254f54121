#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Text in the scene, centred (or left/right aligned) on its object's position; its size is in
/// world units, so it zooms with the camera.
class TextLabel : public Renderer {
  public:
    std::string text;
    Color color = Color::Black();
    /// Font size in world units.
    float size = 0.5f;
    TextAlign alignment = TextAlign::Center;
    /// Lines longer than this many world units wrap at word boundaries; 0 wraps only at '\n'.
    float wrapWidth = 0.0f;

    void Draw(Painter& painter, const RenderView& view) const override;
};

}  // namespace engine
