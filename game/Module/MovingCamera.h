#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

/// Glides a room camera in from the side of the room the player came from.
class MovingCamera : public engine::Component {
  public:
    enum class DIRECTION {
        from_above = 0,
        from_left = 1,
        from_right = 2,
        from_below = 3,
        none = 4
    };

    engine::Ref<engine::Transform> thisTran;
    /// Fraction of the remaining distance covered per frame (0..1).
    float fSpeed = 0;
    /// The resting place: the local position when created.
    engine::Vec3 vOriginalPos;
    bool isMoving = false;
    /// How far from the resting place a glide starts.
    float fOffsite = 2;

    /// Starts a glide from that side (none: back at the resting place).
    void eDirection(DIRECTION value);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
};
