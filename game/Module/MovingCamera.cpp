/*
 * Displaces the camera by fOffsite and lets OnUpdate bring it back to the local position stored in
 * OnCreate, which must therefore run before the first glide. OnEnable picks the side by comparing
 * the positions of the previous and current rooms. isMoving carries the glide over to OnUpdate,
 * which clears it on arrival.
 */
#include "game/Module/MovingCamera.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/Rooms/Room.h"

void MovingCamera::OnCreate() {
    thisTran = GetTransform();
    vOriginalPos = GetTransform()->LocalPosition();
}

void MovingCamera::OnEnable() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    // While gameplay is still starting up the camera stays at its place, with no glide.
    if (!gameplay || !gameplay->thisCountTime.isInGame) return;
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    Room* previous = rooms ? rooms->PREVIOUS_ROOM() : nullptr;
    Room* current = rooms ? rooms->CURRENT_ROOM() : nullptr;
    if (!previous || !current) {
        eDirection(DIRECTION::from_left);
        return;
    }
    const float dx = previous->vPOS().x - current->vPOS().x;
    const float dy = previous->vPOS().y - current->vPOS().y;
    // x is tested before y, whichever gap is larger: a previous room at (20, 30) and a current one
    // at (0, 0) give from_right. Rooms no more than 10 apart on both axes start no glide.
    if (dx > 10) {
        eDirection(DIRECTION::from_right);
    } else if (dx < -10) {
        eDirection(DIRECTION::from_left);
    } else if (dy > 10) {
        eDirection(DIRECTION::from_above);
    } else if (dy < -10) {
        eDirection(DIRECTION::from_below);
    }
}

void MovingCamera::eDirection(DIRECTION value) {
    engine::Transform* t = GetTransform();
    engine::Vec3 p = t->LocalPosition();
    switch (value) {
        case DIRECTION::from_above:
            p.y += fOffsite;
            break;
        case DIRECTION::from_left:
            p.x -= fOffsite;
            break;
        case DIRECTION::from_right:
            p.x += fOffsite;
            break;
        case DIRECTION::from_below:
            p.y -= fOffsite;
            break;
        case DIRECTION::none:
            p = vOriginalPos;
            break;
    }
    t->SetLocalPosition(p);
    isMoving = true;
}

void MovingCamera::OnUpdate() {
    if (!isMoving) return;
    engine::Transform* t = GetTransform();
    const engine::Vec3 p = t->LocalPosition();
    const engine::Vec3 d = vOriginalPos - p;
    // Compares squared lengths, 1e-10 being 1e-5 squared. This also ends the move that
    // DIRECTION::none starts, since it is already at rest.
    if (engine::Vec3::Dot(d, d) < 1e-10f) {
        isMoving = false;
        return;
    }
    // A step per frame, not per second.
    const float k = engine::Mathf::Clamp01(fSpeed);
    // With fSpeed 0.1 and 2 units to go, the first step is 0.2 and the next 0.18, so the camera
    // slows as it nears. The clamp keeps a speed above 1 from overshooting; a speed of 0 never
    // arrives.
    const engine::Vec3 next = p + d * k;
    t->SetLocalPosition(next);
    // Arrived (within 1e-5): settle exactly, so the view does not stay a hair off its place.
    const engine::Vec3 rest = vOriginalPos - next;
    if (engine::Vec3::Dot(rest, rest) < 1e-10f) {
        t->SetLocalPosition(vOriginalPos);
        isMoving = false;
    }
}

KEYHOLE_ENUM(MovingCamera::DIRECTION, from_above, from_left, from_right, from_below, none)
KEYHOLE_REFLECT(MovingCamera, engine::Component, FIELD(fSpeed), FIELD(fOffsite))
