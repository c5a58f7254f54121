#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

/// A straight line on a line renderer: either a finished line between two point objects
/// (which remembers them and its length) or a free line between two positions.
class DrawLine : public engine::Component {
  public:
    engine::Ref<engine::LineRenderer> thisLineRenderder;
    /// End points of a finished line.
    engine::Ref<engine::Transform> tran1;
    engine::Ref<engine::Transform> tran2;
    /// Length of a finished line: the planar distance between its ends' local positions.
    float fDis = 0.0f;

    /// The length of a line between two points: the planar distance of their local positions.
    static float LengthOf(const engine::Transform* _from, const engine::Transform* _to);

    /// A finished line from `_from` to `_to`, drawn at their local positions.
    void Draw(engine::Transform* _from, engine::Transform* _to);
    /// A free line between two positions (z = 0).
    void Draw(engine::Vec2 _from, engine::Vec2 _to);
    /// Leaves only the first point: nothing shows until the line is drawn again.
    void KeepFirstPoint();
};
