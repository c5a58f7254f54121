#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

/// Tags a camera with its role and tells the gameplay camera manager when it comes and goes
/// (once the gameplay start-up period is over).
class KindOfCamera : public engine::Component {
  public:
    enum class KIND_OF_CAMERA {
        normal_room_camera = 0,
        puzzle_room_camera = 1,
        zoom_item_camera = 2,
        main_book = 3,
        other = 4,
    };

    KIND_OF_CAMERA eKIND_OF_CAMERA = KIND_OF_CAMERA::normal_room_camera;
    engine::Ref<engine::Object> objGameobj;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> thisTran;

    engine::Camera* thisCamera() const { return _camera.Get(); }
    /// Whether the camera's object is active in the scene.
    bool IsActive() const;
    /// Assigning deactivates (or activates) the camera's object.
    void IsActive(bool value);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};
