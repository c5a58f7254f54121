#pragma once

#include <vector>

#include "engine/content/ContentChecker.h"

/// The art part of keyhole-check: every SVG source under art/ is read with librsvg (a file it
/// cannot read is a problem with librsvg's message), and every sprite drawn from one is checked
/// against its baked picture: missing, older than its source (or a piece it includes), or baked
/// at another size than the size it is drawn at. An art path (a sprite's source, an include, a
/// file an SVG links to) must stay inside the content folder.
class ArtContentCheck {
  public:
    static void Run(const engine::ContentCheckContext& context,
                    std::vector<engine::ContentProblem>& problems);
};
