/*
 * Flips the pressed switch and keeps the ones turned on in the order they came on. That list
 * drives the rest: the line is redrawn from it, and it is compared with the answer after each
 * flip. A switch's look and its place in the list must change together, as they do in Flip and
 * ResetPuzzle.
 */
#include "game/Module/Puzzles/Puzzle52_Switch.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Puzzles/Puzzle52Switch_Button.h"

void Puzzle52_Switch::OnUpdate() {
    if (IsInputLocked()) return;
    engine::Object* pressed = GetPressedObject();
    Puzzle52Switch_Button* button =
        pressed ? pressed->GetComponent<Puzzle52Switch_Button>() : nullptr;
    if (!button) return;
    Flip(button);
    DrawLine();
    // Comes before the refusal test below, which reads UNLOCKED() so that the right order is not
    // refused.
    CheckFinish();
    PlayClip(auTouch);
    // Every switch of the answer on, in the wrong order.
    if (!UNLOCKED() && button->isActive() &&
        LIST_PLAYER_BUTTON.size() == LIST_CORRECT_BUTTON.size())
        ActionFeedback::Refuse(GetObject());
}

void Puzzle52_Switch::Flip(Puzzle52Switch_Button* button) {
    button->isActive(!button->isActive());
    // Reads the state after the flip, so a switch just turned on is added and one just turned off
    // is removed.
    Reorder(LIST_PLAYER_BUTTON, button, button->isActive());
}

void Puzzle52_Switch::Reorder(std::vector<engine::Ref<Puzzle52Switch_Button>>& order,
                              Puzzle52Switch_Button* button, bool on) {
    // With switches 1, 2 and 3 on, turning 2 off leaves 1, 3, and turning it on again gives 1, 3,
    // 2.
    if (on) {
        order.emplace_back(button);
        return;
    }
    // Switched off: it leaves the order, so switching it on again puts it last.
    std::erase_if(order, [button](const auto& ref) { return ref.Get() == button; });
}

bool Puzzle52_Switch::IsAnswer(const std::vector<engine::Ref<Puzzle52Switch_Button>>& order,
                               const std::vector<engine::Ref<Puzzle52Switch_Button>>& answer) {
    // Equal sizes keep order[i] in range below, and a correct beginning alone is not enough: two
    // right switches out of three do not solve it.
    if (answer.empty() || order.size() != answer.size()) return false;
    for (std::size_t i = 0; i < answer.size(); ++i)
        if (order[i].Get() != answer[i].Get()) return false;
    return true;
}

void Puzzle52_Switch::DrawLine() {
    engine::LineRenderer* line = thisLineRender.Get();
    if (!line) return;
    // Built anew each time, so when the middle one of three switches goes off, the line runs
    // straight between the other two.
    std::vector<engine::Vec3> points;
    for (const auto& ref : LIST_PLAYER_BUTTON)
        if (const Puzzle52Switch_Button* button = ref.Get()) points.emplace_back(button->vPOS());
    line->SetPositions(std::move(points));
}

void Puzzle52_Switch::CheckFinish() {
    if (IsAnswer(LIST_PLAYER_BUTTON, LIST_CORRECT_BUTTON)) UNLOCKED(true);
}

void Puzzle52_Switch::ResetPuzzle() {
    // The list names the switches to turn off, so it is walked before it is cleared; the other way
    // round they would stay on.
    for (const auto& ref : LIST_PLAYER_BUTTON)
        if (Puzzle52Switch_Button* button = ref.Get()) button->isActive(false);
    LIST_PLAYER_BUTTON.clear();
    // DrawLine is not called here, so the old points are removed directly.
    if (engine::LineRenderer* line = thisLineRender.Get()) line->SetPositionCount(0);
}

KEYHOLE_REFLECT(Puzzle52_Switch, Password, FIELD(LIST_CORRECT_BUTTON), FIELD(LIST_PLAYER_BUTTON),
                FIELD(thisLineRender), FIELD(auTouch))

static const bool kPuzzle52SwitchProgress =
    ProgressModel::DeclareSolvedWhenReached<Puzzle52_Switch>();
