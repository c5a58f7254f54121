#pragma once

#include <memory>

#include "engine/media/SpriteAsset.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws a sprite at its object's position (the sprite's pivot lands there), scaled by the
/// object's scale and turned by its z rotation, tinted by `color`.
class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<const SpriteAsset> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    /// Sets the picture from a sprite made in code (nullptr clears it).
    void SetSprite(std::shared_ptr<const Sprite> picture);
    /// The picture, or nullptr.
    const Sprite* GetSprite() const;

    void Draw(Painter& painter, const RenderView& view) const override;
    void AddPictures(std::vector<std::shared_ptr<const Sprite>>& out) const override;
};

}  // namespace engine
