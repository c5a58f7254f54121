#pragma once

#include <vector>

#include "engine/content/ContentChecker.h"

namespace engine {

/// keyhole-check's check for a folder standing where a content file should be
/// ("scenes/Hall.json/"): every reader skips it as not a file, so a scene or asset would go
/// missing without a word.
class FolderAsFileCheck {
  public:
    static void Run(const ContentCheckContext& context, std::vector<ContentProblem>& problems);
};

}  // namespace engine
