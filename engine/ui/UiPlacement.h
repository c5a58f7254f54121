#pragma once

#include "engine/services/ScreenRect.h"

namespace engine {

/// Where a UI element landed on the screen: its rectangle in pixels (origin bottom-left) and how
/// many pixels one canvas unit is along x and y there (canvas scale times the local scales).
struct UiPlacement {
    ScreenRect rect;
    float unitX = 1.0f;
    float unitY = 1.0f;
};

}  // namespace engine
