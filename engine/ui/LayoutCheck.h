#pragma once

#include <string>
#include <vector>

#include "engine/services/ScreenRect.h"

namespace engine {

class Object;

/// One thing wrong with a laid-out UI: the object's path from the checked root and what is wrong.
struct LayoutProblem {
    std::string path;
    std::string message;
};

/// Checks a UI tree as it would be drawn on a screen of a given size: every text fits its
/// rectangle (see Text::FitsOnScreen) and lies inside the safe area, every button lies inside
/// the screen and the safe area, and no two buttons overlap. Used by tests, the content checker and
/// the gallery.
class LayoutCheck {
  public:
    /// Problems of the active part of `root`'s tree (or all of it with `includeInactive`: texts
    /// and buttons that show later, such as further pages, are checked where they would be;
    /// overlaps only between buttons that show together).
    static std::vector<LayoutProblem> Check(const Object& root, int width, int height,
                                            ScreenRect safeArea, bool includeInactive = false);
    /// The screen size as "WIDTHxHEIGHT", for messages.
    static std::string ScreenName(int width, int height);
};

}  // namespace engine
