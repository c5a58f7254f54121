#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec2.h"

/// Glides an object to a target point at a constant speed; its owner steps it every frame.
class MovingObj {
  public:
    engine::Ref<engine::Transform> tranMovingObj;
    /// World units per second.
    float fSpeed = 0;
    engine::Vec2 vTarget;
    bool isMoving = false;
    engine::Event<> OnMovingFinished;

    /// The x and y of the object's position.
    engine::Vec2 vCurrentPos() const;

    /// Takes the transform to move.
    void Init(engine::Transform* _tran) { tranMovingObj = _tran; }
    /// The per-frame step: towards the target by at most fSpeed x frame time; z becomes 0.
    void Update();
    void MoveTo(engine::Vec2 _target);
    void MovingFinished() { OnMovingFinished.Post(); }
};
