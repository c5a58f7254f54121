/*
 * Carries gems around tapped pivots in half-turns and checks for a win when a turn ends. A tap
 * gathers the gems in reach, makes them children of the pivot and starts the shared turn; later
 * frames ease it and keep the gems upright. The turn's finish event, subscribed on enable and
 * dropped on disable, leads to the check of the three groups.
 */
#include "game/Module/Puzzles/Puzzle57.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle57_Gem.h"

namespace {

constexpr float kSameLine = 0.15f;

}  // namespace

void Puzzle57::OnEnable() {
    thisCircle.OnFinished.Subscribe(this, &Puzzle57::OnTurnFinished);
}

void Puzzle57::OnDisable() {
    thisCircle.OnFinished.Unsubscribe(this, &Puzzle57::OnTurnFinished);
}

void Puzzle57::OnTurnFinished(RotateObj*) {
    CheckFinish();
}

void Puzzle57::OnUpdate() {
    // Read before the step, so the frame in which the turn ends still straightens the gems below,
    // after the snap to the final angle.
    const bool turning = thisCircle.isAllowRotate;
    // Also once solved: a skip bought mid-turn lets the half-turn come to rest.
    thisCircle.Update();
    if (engine::Object* point = IsInputLocked() ? nullptr : GetPressedObject()) {
        // Regrouping mid-turn would leave the gems of the running turn stranded half-way,
        // and this puzzle has no reset: a tap counts only once the turn has ended.
        if (!thisCircle.isAllowRotate) {
            engine::Transform* pivot = point->GetTransform();
            // Rebuilt from all gems by where they stand now, since earlier turns have moved them.
            ListChangingPosGem.clear();
            for (const auto& ref : LIST_GEMS) {
                Puzzle57_Gem* gem = ref.Get();
                if (gem && Carries(gem->vPOS(), pivot->Position().XY())) {
                    ListChangingPosGem.emplace_back(gem);
                    gem->GetTransform()->SetParent(pivot);
                }
            }
            thisCircle.Rotate(pivot, true);
        }
        PlayClip(auSliding);
    }
    if (!turning && !thisCircle.isAllowRotate) return;
    // The pivot's turn would tilt its children too; resetting their rotation lets them circle it
    // without spinning.
    for (const auto& ref : ListChangingPosGem)
        if (Puzzle57_Gem* gem = ref.Get()) gem->GetTransform()->SetRotation(engine::Quat{});
}

bool Puzzle57::IsOnOneLine(const std::vector<engine::Ref<Puzzle57_Gem>>& group) {
    const Puzzle57_Gem* first = group.empty() ? nullptr : group.front().Get();
    if (!first) return true;
    // Heights are compared with the first gem, not between neighbours: 0, 0.1 and -0.1 pass
    // although the last two are 0.2 apart.
    for (std::size_t i = 1; i < group.size(); ++i) {
        const Puzzle57_Gem* gem = group[i].Get();
        if (gem && std::fabs(gem->vPOS().y - first->vPOS().y) > kSameLine) return false;
    }
    return true;
}

bool Puzzle57::Carries(engine::Vec2 gem, engine::Vec2 pivot) const {
    return Distance(gem, pivot) <= fDistanceUnit;
}

bool Puzzle57::IsSolved() const {
    return IsOnOneLine(LIST_GROUP_1) && IsOnOneLine(LIST_GROUP_2) && IsOnOneLine(LIST_GROUP_3);
}

void Puzzle57::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle57, Password, FIELD(thisCircle), FIELD(LIST_GEMS), FIELD(LIST_GROUP_1),
                FIELD(LIST_GROUP_2), FIELD(LIST_GROUP_3), FIELD(auSliding))

static const bool kPuzzle57Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle57>();
