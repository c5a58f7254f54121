/*
 * Runs a number grid from tap to solved check. Cells enter ARRAY_NUM through Register; a tap on a
 * free cell makes it thisCurrentNum, announces it through OnChooseNum and opens the board, and a
 * tap on a digit writes to that cell and runs CheckFinish. Columns, rows and boxes are all judged
 * by IsListCorrect.
 */
#include "game/Module/Puzzles/Puzzle37.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Puzzles/Puzzle37_InputNum.h"
#include "game/Module/Puzzles/Puzzle37_Num.h"

void Puzzle37::SizeArray() {
    const std::size_t side = iSize > 0 ? static_cast<std::size_t>(iSize) : 0;
    // An array of the right size is left alone, so cells registered before OnCreate are not wiped.
    if (ARRAY_NUM.size() == side) return;
    ARRAY_NUM.assign(side, std::vector<Puzzle37_Num*>(side, nullptr));
}

void Puzzle37::OnCreate() {
    Password::OnCreate();
    SizeArray();
}

void Puzzle37::OnStart() {
    Password::OnStart();
    IS_INPUT_BOARD_ACTIVE(false);
}

void Puzzle37::IS_INPUT_BOARD_ACTIVE(bool active) {
    if (engine::Object* board = objInputGroup.Get()) board->SetActive(active);
}

void Puzzle37::Register(Puzzle37_Num* num) {
    SizeArray();
    // Checked before indexing; with iSize 9 the valid positions are 0 to 8 on both axes.
    if (num->iX < 0 || num->iY < 0 || num->iX >= iSize || num->iY >= iSize) {
        engine::Log::Warning("Puzzle37: cell '" + num->GetObject()->Name() + "' at [" +
                             std::to_string(num->iX) + ", " + std::to_string(num->iY) +
                             "] is outside the grid");
        return;
    }
    ARRAY_NUM[num->iX][num->iY] = num;
}

void Puzzle37::OnUpdate() {
    if (IsInputLocked() || !IsPress()) return;
    engine::Object* hit = GetObjUnderPointer();
    if (!hit) {
        IS_INPUT_BOARD_ACTIVE(false);
        return;
    }
    if (auto* num = hit->GetComponent<Puzzle37_Num>()) {
        // A given number leaves the board and the chosen cell as they were.
        if (num->isFix) return;
        thisCurrentNum = num;
        OnChooseNum.Post(num);
        IS_INPUT_BOARD_ACTIVE(true);
        PlayClip(auBoardActive);
        return;
    }
    if (auto* input = hit->GetComponent<Puzzle37_InputNum>()) {
        if (!thisCurrentNum) return;
        thisCurrentNum->iVALUE(input->iValue);
        // The highlight goes off but thisCurrentNum stays, so a further digit overwrites the same
        // cell until another is chosen.
        thisCurrentNum->isCHOOSE(false);
        // Runs before the filled test below, which needs the unlocked flag up to date to tell a
        // right grid from a wrong one.
        CheckFinish();
        PlayClip(auAddValue);
        // The last empty cell filled and still no answer: the grid says so.
        if (!UNLOCKED() && IsFilled()) ActionFeedback::Refuse(GetObject());
        return;
    }
    engine::Object* popup = objPopupHowToplay.Get();
    if (hit == objBuHowToplay.Get()) {
        if (popup) popup->SetActive(true);
    } else if (hit == objBuHowToplay_Exit.Get()) {
        if (popup) popup->SetActive(false);
    }
}

bool Puzzle37::IsListCorrect(const std::vector<Puzzle37_Num*>& list) const {
    if (iSize <= 0 || list.size() != static_cast<std::size_t>(iSize)) return false;
    // Indexed by the value itself, hence the extra slot; slot 0 stays unused.
    std::vector<bool> seen(list.size() + 1, false);
    for (const Puzzle37_Num* num : list) {
        // The range test comes first because it guards the index into seen. For iSize 4, the
        // values 1, 3, 3, 2 fail at the second 3; four values in range without a repeat must be 1
        // to 4.
        if (!num || num->iValue < 1 || num->iValue > iSize || seen[num->iValue]) return false;
        seen[num->iValue] = true;
    }
    return true;
}

bool Puzzle37::IsFilled() {
    SizeArray();
    for (const auto& column : ARRAY_NUM)
        for (const Puzzle37_Num* num : column)
            if (!num || num->iValue == 0) return false;
    // The loops find nothing to reject in a grid of size 0, so that case is refused here.
    return !ARRAY_NUM.empty();
}

void Puzzle37::CheckFinish() {
    if (IsSolved()) UNLOCKED(true);
}

bool Puzzle37::IsSolved() {
    SizeArray();
    const std::size_t side = ARRAY_NUM.size();
    if (side == 0) return false;
    std::vector<Puzzle37_Num*> list(side);
    for (std::size_t x = 0; x < side; ++x) {
        for (std::size_t y = 0; y < side; ++y) list[y] = ARRAY_NUM[x][y];
        if (!IsListCorrect(list)) return false;
    }
    for (std::size_t y = 0; y < side; ++y) {
        for (std::size_t x = 0; x < side; ++x) list[x] = ARRAY_NUM[x][y];
        if (!IsListCorrect(list)) return false;
    }
    for (const GroupNum& group : LIST_GROUP) {
        std::vector<Puzzle37_Num*> cells;
        for (const auto& ref : group.LIST_NUM) cells.push_back(ref.Get());
        // A box with too few or too many cells fails by its size; an empty LIST_GROUP leaves rows
        // and columns as the only rule.
        if (!IsListCorrect(cells)) return false;
    }
    return true;
}

void Puzzle37::ResetPuzzle() {
    for (auto& column : ARRAY_NUM)
        for (Puzzle37_Num* num : column)
            if (num && !num->isFix) num->iVALUE(0);
}

KEYHOLE_REFLECT(Puzzle37::GroupNum, void, FIELD(LIST_NUM))
KEYHOLE_REFLECT(Puzzle37, Password, FIELD(iSize), FIELD(LIST_GROUP), FIELD(objInputGroup),
                FIELD(auBoardActive), FIELD(auAddValue), FIELD(objBuHowToplay),
                FIELD(objBuHowToplay_Exit), FIELD(objPopupHowToplay))

static const bool kPuzzle37Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle37>();
