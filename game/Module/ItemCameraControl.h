#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

/// An item's optional close-up camera (Item::ItemCameraControl). Without a camera the item
/// counts as zoomed in, so its taps go straight to its action.
class ItemCameraControl {
  public:
    engine::Ref<engine::Camera> thisItemCamera;

    /// The camera's object, or nothing.
    engine::Object* objCamera() const;
    /// The camera's object is active in the scene; true without a camera.
    bool isActive() const;
    /// (De)activates the camera's object; zooming in plays the zoom sound.
    void isActive(bool value);
};
