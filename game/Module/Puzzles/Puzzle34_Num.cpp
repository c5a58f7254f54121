/*
 * Keeps a counter inside its range and its label in step with it.
 */
#include "game/Module/Puzzles/Puzzle34_Num.h"

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/render/TextLabel.h"

void Puzzle34_Num::iVALUE(int value) {
    if (value < iMinConfig)
        iValue = iMaxConfig;
    else if (value > iMaxConfig)
        iValue = iMinConfig;
    else
        iValue = value;
    if (engine::TextLabel* text = txtNum.Get()) text->text = std::to_string(iValue);
}

void Puzzle34_Num::OnStart() {
    // Recorded before iVALUE can wrap it: with 0 to 9, a start of 12 shows 0, and a reset passes
    // 12 again and gets 0.
    iOriginalValue = iValue;
    iVALUE(iValue);
}

KEYHOLE_REFLECT(Puzzle34_Num, engine::Component, FIELD(iValue), FIELD(txtNum), FIELD(iMaxConfig),
                FIELD(iMinConfig), FIELD(iCorrectValue))
