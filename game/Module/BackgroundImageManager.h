/*
 * Declares a component that holds one image and three candidate sprites, from which a single
 * choice is made at start.
 */
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/SpriteAsset.h"

namespace engine {
class Image;
}

/// Picks the background picture that fits the screen's shape.
class BackgroundImageManager : public engine::Component {
  public:
    engine::Ref<engine::Image> imaBackground;
    std::shared_ptr<const engine::SpriteAsset> sprBG_phone21;
    // The default, kept for ratios strictly between 1.53 and 2.0.
    std::shared_ptr<const engine::SpriteAsset> sprBG_phone16;
    std::shared_ptr<const engine::SpriteAsset> sprBG_tablet;

    void OnStart() override;
};
