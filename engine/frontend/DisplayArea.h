#pragma once

#include "engine/render/Window.h"

namespace engine {

/// Where the game's window goes: a desktop window scaled down to fit the usable desktop, or in a
/// browser the page's canvas at the screen's own pixels (the page scales it to the viewport).
class DisplayArea {
  public:
    /// Sets the window size (and what may change it) for a `screenWidth` x `screenHeight` screen.
    /// The video subsystem must be up.
    static void FitWindow(int screenWidth, int screenHeight, WindowOptions& options);
};

}  // namespace engine
