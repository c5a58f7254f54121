#include "game/Module/Puzzles/PassCard.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/Base/TheGenericList.h"
#include "game/Popups/RateUs.h"

namespace {

engine::SpriteRenderer* RendererOf(const engine::Ref<engine::Object>& card) {
    engine::Object* o = card.Get();
    return o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

namespace {

// A solved deal comes once in 64 for three cards of four faces: a few tries are plenty, and a
// row whose every deal shows the answer does not keep the game waiting.
constexpr int kDealTries = 64;

}  // namespace

void PassCard::Deal() {
    for (const auto& card : ListCardButton)
        if (engine::SpriteRenderer* r = RendererOf(card))
            r->sprite = thisSpriteCardManager.GetRandom();
}

void PassCard::OnStart() {
    Password::OnStart();
    Deal();
    // A deal that shows the answer would open the lock at its first tap: dealt again.
    if (!UNLOCKED())
        for (int i = 0; i < kDealTries && IsSolved(); ++i) Deal();
}

// Null stands for an index past the row, a missing object or an object without a renderer, as well
// as for a renderer that shows no sprite.
PassCard::Face PassCard::FaceOf(std::size_t card) const {
    engine::SpriteRenderer* r =
        card < ListCardButton.size() ? RendererOf(ListCardButton[card]) : nullptr;
    return r ? r->sprite : nullptr;
}

void PassCard::TurnCard(std::size_t card) {
    engine::SpriteRenderer* r =
        card < ListCardButton.size() ? RendererOf(ListCardButton[card]) : nullptr;
    // A card that cannot turn makes no click and triggers no check.
    if (!r) return;
    NextFace(card);
    PlayClip(auClickButton);
    CheckFinish();
}

void PassCard::NextFace(std::size_t card) {
    if (engine::SpriteRenderer* r =
            card < ListCardButton.size() ? RendererOf(ListCardButton[card]) : nullptr)
        r->sprite = thisSpriteCardManager.GetNext(r->sprite);
}

bool PassCard::IsSolved() const {
    if (ListCardButton.empty()) return false;
    // Faces are compared by pointer, so a card must show the very asset listed in the answer. With
    // three cards and two answer faces, i = 2 fails the size test and the row stays unsolved.
    for (std::size_t i = 0; i < ListCardButton.size(); ++i)
        if (i >= ListCorrectSprite.size() || FaceOf(i) != ListCorrectSprite[i]) return false;
    return true;
}

void PassCard::OnUpdate() {
    if (IsInputLocked() || !IsRelease()) return;
    engine::Object* hit = GetObjUnderPointer();
    if (!hit) return;
    for (std::size_t i = 0; i < ListCardButton.size(); ++i) {
        if (ListCardButton[i].Get() != hit) continue;
        TurnCard(i);
        return;
    }
}

void PassCard::CheckFinish() {
    if (!IsSolved()) return;
    // Asked once, after the solved moment has played.
    if (UNLOCKED()) return;
    UNLOCKED(true);
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->ShowPopup(TheUIManager::POP_UP::rate_us, RateUs::kAfterSolvedSeconds);
}

KEYHOLE_REFLECT(PassCard::SpriteCardManager, void, FIELD(iCurrentIndex), FIELD(_list))
KEYHOLE_REFLECT(PassCard, Password, FIELD(thisSpriteCardManager), FIELD(ListCorrectSprite),
                FIELD(ListCardButton), FIELD(auClickButton))

static const bool kPassCardProgress = ProgressModel::DeclareSolvedWhenReached<PassCard>();
