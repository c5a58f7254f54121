#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/render/Camera.h"

/// Recognises one swipe per press, for the puzzles that own one and step it every frame.
class DetectingInput {
  public:
    enum class KIND_OF_INPUT { None = 0, Click = 1, Up = 2, Down = 3, Left = 4, Right = 5 };

    KIND_OF_INPUT eKindfOdInput = KIND_OF_INPUT::None;
    /// Swipe threshold in world units.
    float fDistanceOffset = 0.3f;
    engine::Ref<engine::Camera> thisCamera;
    bool isTracking = false;
    engine::Vec2 vInputDown;
    engine::Vec2 vInput;
    float fDistanceX = 0;
    float fDistanceY = 0;

    KIND_OF_INPUT eKIND_OF_INPUT() const { return eKindfOdInput; }
    engine::Vec2 vINPUT_DOWN() const { return vInputDown; }
    engine::Vec2 vINPUT() const { return vInput; }

    void Init(engine::Camera* _camera) { thisCamera = _camera; }
    /// The per-frame step; horizontal movement wins over vertical.
    void Update();
    /// Forgets the last swipe.
    void Reset() { eKindfOdInput = KIND_OF_INPUT::None; }

  private:
    engine::Vec2 PointerWorld() const;
};
