#pragma once

#include "engine/core/Component.h"

/// A button of the number grid's input board: the digit it enters.
class Puzzle37_InputNum : public engine::Component {
  public:
    int iValue = 0;
};
