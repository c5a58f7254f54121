#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class TextLabel;
}  // namespace engine

class Puzzle37;

/// One cell of the number grid. Its own sprite is the highlight of the chosen cell; the text of
/// its first child shows the value.
class Puzzle37_Num : public engine::Component {
  public:
    int iX = 0;
    int iY = 0;
    /// A given number the player cannot change.
    bool isFix = false;
    engine::Ref<Puzzle37> thisPuzzle;
    engine::SpriteRenderer* thisSpiterRenderder = nullptr;
    engine::TextLabel* txtNum = nullptr;
    /// 0 is empty.
    int iValue = 0;
    bool isChoose = false;

    int iVALUE() const { return iValue; }
    /// Stores the value; the text shows it, or nothing for 0.
    void iVALUE(int value);
    bool isCHOOSE() const { return isChoose; }
    /// The highlight: black at 0.8 alpha when chosen, clear otherwise.
    void isCHOOSE(bool choose);

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnChosen(Puzzle37_Num* chosen);
};
