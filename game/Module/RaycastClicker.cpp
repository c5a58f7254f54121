#include "game/Module/RaycastClicker.h"

#include "engine/input/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Module/RaycastUIRemover.h"

engine::Object* RaycastClicker::GetObjCollider(engine::Camera* _camera,
                                               engine::Vec2 _screenInputMousePos) {
    if (!_camera) return nullptr;
    vMousePos = _camera->ScreenToWorldPoint(_screenInputMousePos).XY();
    // What the UI covers is not the scene's to take, as for the pointer hooks.
    engine::Collider2D* hit = RaycastUIRemover::IsUIAt(_screenInputMousePos)
                                  ? nullptr
                                  : engine::Physics2D::OverlapPoint(vMousePos);
    thisHit = hit;
    return hit ? hit->GetObject() : nullptr;
}

KEYHOLE_REFLECT(RaycastClicker, engine::Component)
