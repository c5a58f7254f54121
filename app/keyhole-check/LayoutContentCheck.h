#pragma once

#include <vector>

#include "engine/content/ContentChecker.h"

/// The layout part of keyhole-check: every template (each on its own, under a canvas, all of it,
/// hidden parts included) and every scene as it starts are laid out at the phone shape and the
/// tablet shapes; a text that does not fit its rectangle and a button outside the screen or over
/// another button are problems of the file they come from.
class LayoutContentCheck {
  public:
    static void Run(const engine::ContentCheckContext& context,
                    std::vector<engine::ContentProblem>& problems);
};
