#include "game/Module/Puzzles/Puzzle12.h"

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/Puzzles/Puzzle12_Piece.h"
#include "game/Module/RaycastUIRemover.h"
#include "game/Popups/RateUs.h"

namespace {

constexpr int kHeldOrder = 5;
constexpr int kRestingOrder = 2;
// A release closer than this to its press is a tap: it turns the piece instead.
constexpr float kTapDistance = 0.2f;

}  // namespace

void Puzzle12::OnUpdate() {
    // A turn started by the solving tap still eases into place.
    thisRotaObj.Update();
    if (IsInputLocked()) return;

    // A press on the UI (a popup over the board) takes no piece.
    if (IsPress() && !RaycastUIRemover::isTouchedUI()) {
        vInputDown = PointerWorldPos();
        engine::Object* hit = GetObjUnderPointer();
        if (Puzzle12_Piece* piece = hit ? hit->GetComponent<Puzzle12_Piece>() : nullptr) {
            thisCurrentPiece = piece;
            piece->iSortingLayer(kHeldOrder);
            vOffset = vInputDown - piece->vPOS();
            PlayClip(auMouseDown);
        }
    }

    Puzzle12_Piece* piece = thisCurrentPiece.Get();
    if (!piece) return;
    if (IsHeld()) {
        vInputPos = PointerWorldPos();
        piece->vPOS(vInputPos - vOffset);
    }
    if (IsRelease()) {
        vInputUp = PointerWorldPos();
        if (Distance(vInputDown, vInputUp) < kTapDistance) {
            thisRotaObj.Rotate(piece->GetTransform(), true);
            PlayClip(auMouseUp);
        }
        piece->iSortingLayer(kRestingOrder);
        thisCurrentPiece = nullptr;
        CheckFinish();
    }
}

bool Puzzle12::IsSolved() const {
    if (LIST_PIECES.empty()) return false;
    for (const auto& ref : LIST_PIECES)
        if (!ref.Get() || !ref.Get()->isCorrectPos()) return false;
    return true;
}

void Puzzle12::CheckFinish() {
    if (!IsSolved()) return;
    // Asked once, after the solved moment has played.
    if (UNLOCKED()) return;
    UNLOCKED(true);
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->ShowPopup(TheUIManager::POP_UP::rate_us, RateUs::kAfterSolvedSeconds);
}

KEYHOLE_REFLECT(Puzzle12, Password, FIELD(LIST_PIECES), FIELD(auMouseDown), FIELD(auMouseUp),
                FIELD(thisRotaObj))

static const bool kPuzzle12Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle12>();
