#pragma once

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}

/// A number button of the sum groups; its first child's text shows the value, red while another
/// button showed the same value when it was last pressed.
class Puzzle551_Button : public engine::Component {
  public:
    engine::TextLabel* thisText = nullptr;
    int iValue = 0;
    bool isExitedValue = false;

    int iVALUE() const { return iValue; }
    /// Values of 10 and up become 1, so the button counts 0, 1 .. 9, 1 ..
    void iVALUE(int value);
    bool IS_EXITED_VALUE() const { return isExitedValue; }
    void IS_EXITED_VALUE(bool exited);

    void OnCreate() override;
    void OnStart() override;
};
