#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/input/Collider2D.h"

namespace engine {
class Camera;
class Object;
}  // namespace engine

/// Finds the scene object under a screen position through a camera.
class RaycastClicker : public engine::Component {
  public:
    /// The last point-query result.
    engine::Ref<engine::Collider2D> thisHit;
    /// The last queried world position.
    engine::Vec2 vMousePos;

    /// The object of the topmost collider under `_screenInputMousePos`, or nothing (also with
    /// no camera, and where the UI covers the point).
    engine::Object* GetObjCollider(engine::Camera* _camera, engine::Vec2 _screenInputMousePos);
};
