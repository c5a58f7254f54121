/*
 * Lets the player mark and unmark cards by pressing them and unlocks the puzzle when the marked
 * cards are the answer. LIST_PLAYER_CARD is the record of what is marked; tints and scale only
 * display it, and Toggle changes both together. CheckFinish runs after Toggle in the same update,
 * so it judges the new selection.
 */
#include "game/Module/Puzzles/Puzzle14.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Check/ProgressModel.h"

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr float kMarkedScale = 0.95f;

void Tint(engine::Object* object, engine::Color color) {
    if (!object) return;
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->color = color;
}

// Null for a card without children, which Tint accepts, so such a card can still be toggled.
engine::Object* MarkOf(engine::Object* card) {
    engine::Transform* tran = card->GetTransform();
    return tran->ChildCount() > 0 ? tran->GetChild(0)->GetObject() : nullptr;
}

bool Holds(const std::vector<engine::Ref<engine::Object>>& list, const engine::Object* card) {
    return std::any_of(list.begin(), list.end(),
                       [card](const auto& ref) { return ref.Get() == card; });
}

}  // namespace

void Puzzle14::OnUpdate() {
    if (IsInputLocked()) return;
    engine::Object* pressed = GetPressedObject();
    if (!pressed) return;
    Toggle(pressed);
    PlayClip(auMouseDown);
    CheckFinish();
}

void Puzzle14::Toggle(engine::Object* card) {
    engine::Transform* tran = card->GetTransform();
    if (Holds(LIST_PLAYER_CARD, card)) {
        Tint(MarkOf(card), kBlack);
        Tint(card, engine::Color::White());
        tran->SetLocalScale({1, 1, 1});
        // Removes every entry for this card, so one listed twice is fully unmarked by a single
        // press.
        std::erase_if(LIST_PLAYER_CARD, [card](const auto& ref) { return ref.Get() == card; });
        return;
    }
    Tint(card, kCyan);
    tran->SetLocalScale({kMarkedScale, kMarkedScale, 1});
    Tint(MarkOf(card), engine::Color::White());
    LIST_PLAYER_CARD.emplace_back(card);
}

bool Puzzle14::IsAnswer(const std::vector<engine::Ref<engine::Object>>& marked,
                        const std::vector<engine::Ref<engine::Object>>& answer) {
    // Equal sizes together with every answer card being found leave no room for an extra card,
    // provided the answer lists no card twice. For the answer {1, 2}, marking {2, 1} passes, {1,
    // 2, 3} fails on size and {1, 3} fails because 2 is not found.
    if (answer.empty() || marked.size() != answer.size()) return false;
    for (const auto& ref : answer)
        if (!ref || !Holds(marked, ref.Get())) return false;
    return true;
}

void Puzzle14::CheckFinish() {
    if (IsAnswer(LIST_PLAYER_CARD, LIST_CORRECT_CARD)) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle14, Password, FIELD(LIST_CORRECT_CARD), FIELD(LIST_PLAYER_CARD),
                FIELD(auMouseDown))

static const bool kPuzzle14Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle14>();
