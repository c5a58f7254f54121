#pragma once

#include <vector>

#include "engine/content/ContentChecker.h"

/// The screen-shaped UI laid out at the phone and the two tablet shapes, for what the layout
/// check does not see: two panels of one canvas that show at once lying on each other (an item
/// line under the gold counter), and a text drawn on a picture's own lettering (a notice over the
/// empty hint's "?"). Panels that a screen layout swaps (the gameplay's room, puzzle and close-up
/// buttons) never show together; a panel hidden at start counts, as it shows later.
class UiOverlapCheck {
  public:
    static void Run(const engine::ContentCheckContext& context,
                    std::vector<engine::ContentProblem>& problems);
};
