#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A polyline through `points`: world positions, or the object's local space when
/// useWorldSpace is off. `width` is in world units.
class LineRenderer : public Renderer {
  public:
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color = Color::White();
    /// Joins the last point back to the first.
    bool loop = false;
    bool useWorldSpace = true;

    std::size_t PositionCount() const { return points.size(); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(std::size_t count) { points.resize(count); }
    /// Sets one point; ignored when out of range.
    void SetPosition(std::size_t index, Vec3 point);
    /// Replaces every point.
    void SetPositions(std::vector<Vec3> newPoints) { points = std::move(newPoints); }
    /// The point in world space.
    Vec3 WorldPoint(std::size_t index) const;

    void Draw(Painter& painter, const RenderView& view) const override;
};

}  // namespace engine
