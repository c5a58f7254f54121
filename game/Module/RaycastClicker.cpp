#include "game/Module/RaycastClicker.h"

#include "engine/input/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

engine::Object* RaycastClicker::GetObjCollider(engine::Camera* _camera,
                                               engine::Vec2 _screenInputMousePos) {
    if (!_camera) return nullptr;
    vMousePos = _camera->ScreenToWorldPoint(_screenInputMousePos).XY();
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(vMousePos);
    thisHit = hit;
    return hit ? hit->GetObject() : nullptr;
}

KEYHOLE_REFLECT(RaycastClicker, engine::Component)
