/*
 * Turns a list of points into a single screen-space polyline: each point goes to world space,
 * through the view to pixels, and the painter strokes the whole list in one call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderView.h"

namespace engine {

void LineRenderer::SetPosition(std::size_t index, Vec3 point) {
    if (index < points.size()) points[index] = point;
}

Vec3 LineRenderer::WorldPoint(std::size_t index) const {
    if (index >= points.size()) return {};
    const Transform* t = GetTransform();
    return useWorldSpace || !t ? points[index] : t->TransformPoint(points[index]);
}

void LineRenderer::Draw(Painter& painter, const RenderView& view) const {
    if (points.size() < 2 || width <= 0.0f || color.a <= 0.0f) return;
    std::vector<ScreenPoint> screen;
    screen.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 p = view.ToScreen(WorldPoint(i));
        screen.push_back(ScreenPoint{p.x, p.y});
    }
    // The width goes from world units to pixels here, so 0.1 at 50 pixels per unit is a 5 pixel
    // line.
    painter.DrawLine(screen, width * view.pixelsPerUnit, ToRgba(color), loop);
}

}  // namespace engine

KEYHOLE_REFLECT(engine::LineRenderer, engine::Renderer, FIELD(points), FIELD(width), FIELD(color),
                FIELD(loop), FIELD(useWorldSpace))
