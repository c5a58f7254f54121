#pragma once

#include <vector>

#include "engine/content/ContentChecker.h"

/// The text-fit part of keyhole-check: every text the player reads in the scene, laid out where
/// it is drawn. A drawn picture's own label must fit inside the picture (a page, a sign, a box);
/// a text in a room must fit the picture it sits on, must not run into another text shown with
/// it, and must not lie under a picture drawn over it. Each room is looked at as it starts and
/// once more with every closet in it open (an open box with its prize, a door's way on). Texts
/// in the scene are sized in world units, so the shape of the screen does not change them; the
/// screen-shaped UI is the layout check's.
class TextFitCheck {
  public:
    static void Run(const engine::ContentCheckContext& context,
                    std::vector<engine::ContentProblem>& problems);
};
