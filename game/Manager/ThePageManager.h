#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/media/SpriteAsset.h"
#include "game/Module/Base/MySingleton.h"

namespace engine {
class Button;
class Image;
class Object;
}  // namespace engine

/// The full-screen page viewer: tapping a page item shows its picture here.
class ThePageManager : public MySingleton<ThePageManager> {
  public:
    engine::Ref<engine::Object> objThis;
    engine::Ref<engine::Image> imaPage;
    engine::Ref<engine::Button> buExit;

    bool IS_ACTIVE() const;

    void OnCreate() override;
    void OnStart() override;

    /// Shows `_sprHint` on the panel.
    void Show(const std::shared_ptr<const engine::SpriteAsset>& _sprHint);
    /// Hides the panel with the back sound.
    void Exit();
};
