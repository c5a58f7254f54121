#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Module/Password.h"

class Puzzle37_Num;

/// A square number grid filled in so every row, column and box holds 1 .. iSize once. A cell
/// is chosen by a tap, the input board opens, and each digit pressed goes into the chosen cell.
class Puzzle37 : public Password {
  public:
    /// One box of the grid: its iSize cells.
    class GroupNum {
      public:
        std::vector<engine::Ref<Puzzle37_Num>> LIST_NUM;
    };

    int iSize = 9;
    /// Cell at [iX][iY]; sized when the puzzle is created, filled by the cells themselves.
    std::vector<std::vector<Puzzle37_Num*>> ARRAY_NUM;
    std::vector<GroupNum> LIST_GROUP;
    /// The input board (buttons 1 .. iSize).
    engine::Ref<engine::Object> objInputGroup;
    Puzzle37_Num* thisCurrentNum = nullptr;
    std::shared_ptr<const engine::AudioClipAsset> auBoardActive;
    std::shared_ptr<const engine::AudioClipAsset> auAddValue;
    /// Raised with the chosen cell; every cell listens while enabled.
    engine::Event<Puzzle37_Num*> OnChooseNum;
    engine::Ref<engine::Object> objBuHowToplay;
    engine::Ref<engine::Object> objBuHowToplay_Exit;
    engine::Ref<engine::Object> objPopupHowToplay;

    void IS_INPUT_BOARD_ACTIVE(bool active);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void CheckFinish() override;
    /// Every cell the player may change goes back to empty; no sound.
    void ResetPuzzle() override;

    /// A cell takes its place in ARRAY_NUM (out-of-range positions are reported and ignored).
    void Register(Puzzle37_Num* num);
    /// The row/column/box rule: iSize cells holding 1 .. iSize once each.
    bool IsListCorrect(const std::vector<Puzzle37_Num*>& list) const;
    /// Every column, row and box correct, as the cells now stand.
    bool IsSolved();
    /// Every cell holds a value.
    bool IsFilled();

  private:
    void SizeArray();
};
