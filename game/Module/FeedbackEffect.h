#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

/// A short motion that answers an action: a refused move shakes its object, a solved puzzle's
/// pieces swell a little and settle under a warm glow that fades, a picked-up item's icon flies
/// across the screen to its slot. Motions add to the object's pose and take back exactly what they
/// added, so a piece that is moved meanwhile keeps its own move.
class FeedbackEffect : public engine::Component {
  public:
    enum class KIND { shake = 0, settle = 1, fly = 2, glow = 3 };

    KIND eKind = KIND::shake;
    /// Length of the motion in game seconds.
    float fSeconds = 0.4f;
    float fElapsed = 0.0f;
    /// Shake: sideways reach in world units at the start.
    float fAmplitude = 0.12f;
    /// Fly: start and end as fractions of the parent's rectangle (the screen).
    engine::Vec2 vFrom;
    engine::Vec2 vTo;

    /// Starts (or starts again) the motion from its beginning.
    void Play();
    /// True while the motion runs.
    bool IsRunning() const { return isRunning; }

    void OnUpdate() override;
    void OnDisable() override;

  private:
    bool isRunning = false;
    engine::Vec3 vApplied;
    float fAppliedScale = 1.0f;
    void Apply(float t);
    void TakeBack();
};
