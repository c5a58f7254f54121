#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TextLabel;
}

/// A counter over iMinConfig .. iMaxConfig that wraps at both ends.
class Puzzle34_Num : public engine::Component {
  public:
    int iValue = 0;
    engine::Ref<engine::TextLabel> txtNum;
    int iMaxConfig = 9;
    int iMinConfig = 0;
    int iCorrectValue = 0;
    int iOriginalValue = 0;

    int iVALUE() const { return iValue; }
    /// Below the range gives iMaxConfig, above it iMinConfig; the text shows the stored value.
    void iVALUE(int value);
    bool isCorrect() const { return iValue == iCorrectValue; }

    /// Records the start value and shows it.
    void OnStart() override;
};
