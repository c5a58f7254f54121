#pragma once

#include <string>

#include "game/Scripobject/Hints/HintData.h"

/// How to solve a puzzle; recorded as shown under its own id.
class PuzzleHintData : public HintData {
  public:
    bool isShowed() const override;
    /// True records the id and lists the hint as shown; false does nothing.
    void isShowed(bool value) const override;

    /// Authoring aid: the id becomes the asset's file name without extension.
    void GetID();
};
