#include "game/Module/Puzzles/Puzzle42.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/Puzzles/Puzzle42_Card.h"
#include "game/Module/Rooms/Room.h"

namespace {

// A solved deal comes once in 256 for four cards: a few tries are plenty, and a board whose
// every deal shows the answer (no card that counts) does not keep the game waiting.
constexpr int kDealTries = 64;

}  // namespace

void Puzzle42::DealAll() {
    for (const auto& ref : ListAllCards) {
        if (Puzzle42_Card* card = ref.Get()) {
            // A turn left running would ease the card back towards its old angle, and its end
            // would check (and could solve) the freshly dealt puzzle.
            card->thisRotateObj.isAllowRotate = false;
            card->thisRotateObj.SetRandomZAngle(card->thisTran.Get());
        }
    }
}

void Puzzle42::DealAgainWhileSolved() {
    if (UNLOCKED()) return;
    for (int i = 0; i < kDealTries && IsSolved(); ++i) DealAll();
}

void Puzzle42::OnUpdate() {
    if (!isDealLookedAt) {
        isDealLookedAt = true;
        DealAgainWhileSolved();
    }
    if (IsInputLocked()) return;
    engine::Object* hit = GetPressedObject();
    if (!hit) return;
    if (Puzzle42_Card* card = hit->GetComponent<Puzzle42_Card>()) {
        card->thisRotateObj.Rotate(card->thisTran.Get(), true);
        PlayClip(auTouch);
    }
}

bool Puzzle42::IsSolved() const {
    if (ListAllCards.empty()) return false;
    for (const auto& ref : ListAllCards) {
        const Puzzle42_Card* card = ref.Get();
        // An empty entry counts as a wrong card, so it keeps the puzzle unsolved.
        if (!card || !card->isCorrect()) return false;
    }
    return true;
}

void Puzzle42::CheckFinish() {
    if (IsInputLocked() || !IsSolved()) return;
    // Set before the load, since Puzzle42_Item::OnEnable reads this flag to pick its view.
    UNLOCKED(true);
    if (TheRoomManager* rooms = TheRoomManager::GetInstance())
        rooms->Load(thisPuzzle42CollectionRoom.Get());
}

void Puzzle42::ResetPuzzle() {
    DealAll();
    DealAgainWhileSolved();
}

KEYHOLE_REFLECT(Puzzle42, Password, FIELD(thisPuzzle42CollectionRoom), FIELD(ListAllCards),
                FIELD(auTouch))

static const bool kPuzzle42Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle42>();
