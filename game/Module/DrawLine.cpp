/*
 * Draws a straight line on a line renderer and, for a line between two point objects, remembers
 * its ends and length.
 */
#include "game/Module/DrawLine.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "game/Module/Password.h"

float DrawLine::LengthOf(const engine::Transform* _from, const engine::Transform* _to) {
    if (!_from || !_to) return 0.0f;
    return Password::Distance(_from->LocalPosition(), _to->LocalPosition());
}

void DrawLine::Draw(engine::Transform* _from, engine::Transform* _to) {
    // The ends are stored before the null check, so passing null clears them, while fDis and the
    // drawn points keep their earlier values.
    tran1 = _from;
    tran2 = _to;
    if (!_from || !_to) return;
    const engine::Vec3 a = _from->LocalPosition();
    const engine::Vec3 b = _to->LocalPosition();
    fDis = LengthOf(_from, _to);
    if (engine::LineRenderer* line = thisLineRenderder.Get())
        line->SetPositions({{a.x, a.y, a.z}, {b.x, b.y, b.z}});
}

void DrawLine::Draw(engine::Vec2 _from, engine::Vec2 _to) {
    // Only the picture changes here; tran1, tran2 and fDis still describe the last finished line.
    if (engine::LineRenderer* line = thisLineRenderder.Get())
        line->SetPositions({engine::Vec3{_from}, engine::Vec3{_to}});
}

void DrawLine::KeepFirstPoint() {
    if (engine::LineRenderer* line = thisLineRenderder.Get()) line->SetPositionCount(1);
}

KEYHOLE_REFLECT(DrawLine, engine::Component, FIELD(thisLineRenderder))
