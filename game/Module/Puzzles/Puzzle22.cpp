/*
 * Lets the player turn rings that carry symbols, and solves the puzzle when a turn ends with no
 * wrong symbol on a check point. A press on a ring's button makes the symbols inside that ring its
 * children and starts the turn. OnUpdate then advances the rings, and a ring's finished event
 * leads back to the check. A symbol stays under the ring that last carried it until another ring
 * takes it or the puzzle is reset.
 */
#include "game/Module/Puzzles/Puzzle22.h"

#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Puzzles/Puzzle22_Sym.h"

namespace {

constexpr float kOnCheckPoint = 0.2f;

}  // namespace

float Puzzle22::Circle::fDistance() const {
    const engine::Transform* centre = tranCircle.Get();
    const engine::Transform* rim = tranDisTarget.Get();
    // Without both transforms the radius is 0, and since Carries asks for strictly less, such a
    // ring picks up nothing.
    if (!centre || !rim) return 0;
    return Password::Distance(centre->Position(), rim->Position());
}

bool Puzzle22::Circle::Carries(const engine::Vec3& symbol) const {
    const engine::Transform* centre = tranCircle.Get();
    return centre && Password::Distance(symbol, centre->Position()) < fDistance();
}

void Puzzle22::OnEnable() {
    for (Circle& circle : LIST_CIRCLE)
        circle.thisRotateObj.OnFinished.Subscribe(this, &Puzzle22::OnRingFinished);
}

// Mirrors OnEnable, so that turning the puzzle off and on again leaves one subscription per ring.
void Puzzle22::OnDisable() {
    for (Circle& circle : LIST_CIRCLE)
        circle.thisRotateObj.OnFinished.Unsubscribe(this, &Puzzle22::OnRingFinished);
}

void Puzzle22::OnRingFinished(RotateObj*) {
    CheckFinish();
}

void Puzzle22::OnUpdate() {
    if (!IsInputLocked()) {
        if (engine::Object* hit = GetPressedObject()) {
            TurnRing(hit);
            PlayClip(auTouch);
        }
    }
    // Also once solved: a skip bought mid-turn lets the ring come to rest.
    for (Circle& circle : LIST_CIRCLE) circle.thisRotateObj.Update();
}

void Puzzle22::TurnRing(engine::Object* button) {
    for (Circle& circle : LIST_CIRCLE) {
        if (!button || circle.objButtonRotation.Get() != button) continue;
        engine::Transform* ring = circle.tranCircle.Get();
        if (!ring) return;
        // Regrouping while a ring turns would strand the symbols it carries half-way round:
        // a tap counts only once every ring has come to rest.
        for (const Circle& other : LIST_CIRCLE)
            if (other.thisRotateObj.isAllowRotate) return;
        // Parented before the turn starts, so that the ring's rotation moves them. Membership is
        // measured afresh on each tap: with a radius of 2, a symbol 1.9 from the centre rides and
        // one at exactly 2 stays.
        for (const auto& ref : LIST_SYM) {
            Puzzle22_Sym* sym = ref.Get();
            if (sym && circle.Carries(sym->GetTransform()->Position()))
                sym->GetTransform()->SetParent(ring);
        }
        circle.thisRotateObj.Rotate(ring, true);
        return;
    }
}

void Puzzle22::CheckFinish() {
    TheDataManager::DebugLog("Checking...");
    if (IsSolved()) UNLOCKED(true);
}

bool Puzzle22::IsSolved() const {
    std::vector<Puzzle22_Sym*> onPoints;
    for (const auto& point : LIST_CHECK_POINT) {
        const engine::Transform* p = point.Get();
        if (!p) continue;
        for (const auto& ref : LIST_SYM) {
            Puzzle22_Sym* sym = ref.Get();
            if (sym && Distance(sym->GetTransform()->Position(), p->Position()) < kOnCheckPoint)
                onPoints.push_back(sym);
        }
    }
    // A point with no symbol near it adds nothing to the list, so only a symbol standing on a
    // point can fail the check.
    for (const Puzzle22_Sym* sym : onPoints)
        if (!sym->isTarget) return false;
    return true;
}

void Puzzle22::ResetPuzzle() {
    for (const auto& ref : LIST_SYM) {
        Puzzle22_Sym* sym = ref.Get();
        if (!sym) continue;
        engine::Transform* t = sym->GetTransform();
        // Back under the puzzle first: left under a ring, it would go along with that ring's next
        // turn.
        t->SetParent(GetTransform());
        t->SetPosition({sym->vOrinalPos.x, sym->vOrinalPos.y, 0});
        t->SetRotation(engine::Quat{});
    }
}

// Reflected names drop the outer class; this one keeps it, as every puzzle has its Circle.
using Puzzle22Circle = Puzzle22::Circle;
KEYHOLE_REFLECT(Puzzle22Circle, void, FIELD(thisPuzzle), FIELD(objButtonRotation),
                FIELD(tranCircle), FIELD(tranDisTarget), FIELD(thisRotateObj))
KEYHOLE_REFLECT(Puzzle22, Password, FIELD(LIST_SYM), FIELD(LIST_CIRCLE), FIELD(LIST_CHECK_POINT),
                FIELD(auTouch))

static const bool kPuzzle22Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle22>();
