/*
 * Sells the solution of one puzzle for coins. Init stores the puzzle and Skip charges, solves it
 * and hides the popup; the stored puzzle is kept afterwards, so Init has to run again before
 * another puzzle is offered.
 */
#include "game/Popups/SkipPuzzle.h"

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Password.h"
#include "game/Popups/Note.h"

KEYHOLE_REFLECT(SkipPuzzle, Popup, FIELD(buSkip), FIELD(txtPrice))

using POP_UP = TheUIManager::POP_UP;

void SkipPuzzle::OnCreate() {
    if (!Instance) Instance = this;
}

void SkipPuzzle::OnDestroy() {
    // Only the registered popup clears Instance, so destroying a second one leaves the first
    // reachable.
    if (Instance.Get() == this) Instance = nullptr;
}

void SkipPuzzle::OnStart() {
    Popup::OnStart();
    TheDataManager* data = TheDataManager::GetInstance();
    // Without a data manager the price comes from a default-built GameConfig.
    iPriceToSkip =
        data ? data->GAME_CONFIG.iSkipPuzlzeCoinPrice() : GameConfig{}.iSkipPuzlzeCoinPrice();
    if (txtPrice) txtPrice->text = std::to_string(iPriceToSkip);
    AddClick(buSkip, [this] { Skip(); });
}

void SkipPuzzle::Init(Password* password) {
    thisPasswordToSkip = password;
}

void SkipPuzzle::Skip() {
    TheDataManager* data = TheDataManager::GetInstance();
    TheUIManager* ui = TheUIManager::GetInstance();
    // Solved since the popup opened (its own answer, a film, the second before the room
    // returns): there is nothing left to pay for.
    if (Password* password = thisPasswordToSkip.Get(); password && password->UNLOCKED()) {
        if (ui) ui->HidePopup(POP_UP::skip_puzzle, 0.0f);
        return;
    }
    // With a price of 20, a balance of 30 drops to 10 and the puzzle is skipped, while a balance
    // of 10 leads to the note. In debug mode a balance of 10 stays untouched and the puzzle is
    // skipped all the same.
    const int balance = data ? data->iPLAYER_GEM() : 0;
    if (balance >= iPriceToSkip) {
        data->iPLAYER_GEM(balance - iPriceToSkip);
    } else if (!data || data->eMODE() != TheDataManager::MODE::debug) {
        if (ui) ui->ShowPopup(POP_UP::note);
        if (Note* note = Note::Instance.Get()) note->ShowContent(Note::NOTE::not_enought_gem);
        return;
    }
    if (Password* password = thisPasswordToSkip.Get()) password->Skip();
    if (ui) ui->HidePopup(POP_UP::skip_puzzle, 0.0f);
}
