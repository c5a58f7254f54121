/*
 * Lets the player drag a plug and solves the puzzle when it is let go near the socket. OnPress and
 * OnDrag pass the pointer on to the drag component unless input is locked; OnRelease runs
 * CheckFinish, so passing over the socket while dragging solves nothing.
 */
#include "game/Module/Puzzles/PuzzleElectric.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/MovingObjWithDrag.h"

namespace {

void SetScale(engine::Transform* t, float s) {
    if (t) t->SetLocalScale({s, s, s});
}

}  // namespace

void PuzzleElectric::OnStart() {
    Password::OnStart();
    if (MovingObjWithDrag* drag = thisMovingDrag.Get()) drag->vStartingPos = drag->vPOS();
}

void PuzzleElectric::OnPress(const engine::PointerEvent& e) {
    if (IsInputLocked()) return;
    if (MovingObjWithDrag* drag = thisMovingDrag.Get()) drag->OnPress(e);
    SetScale(tranPlug.Get(), 1.1f);
}

void PuzzleElectric::OnDrag(const engine::PointerEvent& e) {
    if (IsInputLocked()) return;
    if (MovingObjWithDrag* drag = thisMovingDrag.Get()) drag->OnDrag(e);
}

void PuzzleElectric::OnRelease(const engine::PointerEvent&) {
    // Done without a lock check, so a plug enlarged by a press shrinks back even if input was
    // locked meanwhile.
    SetScale(tranPlug.Get(), 1.f);
    CheckFinish();
}

bool PuzzleElectric::IsPlugIn() const {
    const MovingObjWithDrag* drag = thisMovingDrag.Get();
    const engine::Transform* socket = tranCheckPoint.Get();
    return drag && socket && Distance(drag->vPOS(), socket->Position()) < 0.5f;
}

void PuzzleElectric::CheckFinish() {
    if (!IsPlugIn()) return;
    MovingObjWithDrag* drag = thisMovingDrag.Get();
    const engine::Transform* socket = tranCheckPoint.Get();
    const engine::Vec3 at = socket->Position();
    // The plug keeps its own z: from (1.3, 2, -1) with the socket at (1, 2, 0) it lands on (1, 2,
    // -1).
    drag->vPOS({at.x, at.y, drag->vPOS().z});
    UNLOCKED(true);
}

KEYHOLE_REFLECT(PuzzleElectric, Password, FIELD(thisMovingDrag), FIELD(tranCheckPoint),
                FIELD(tranPlug))

static const bool kPuzzleElectricProgress =
    ProgressModel::DeclareSolvedWhenReached<PuzzleElectric>();
