#pragma once

#include <string>

#include "game/Module/Item.h"

/// A piece of the room that holds nothing but still answers a tap: a short line in the note
/// line and a small shake with its touch sound, so that no tap in a room goes unanswered. An item
/// tried on it is refused and put back, as anywhere it is not needed.
class SceneryAnswer : public Item {
  public:
    /// The line shown, in the room's own words ("Only dust in the drawers").
    std::string strAnswer;

    void TouchMe() override;
};
