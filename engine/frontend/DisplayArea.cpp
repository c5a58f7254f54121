#include "engine/frontend/DisplayArea.h"

#include <SDL2/SDL.h>

#include "engine/frontend/FrontEnd.h"

namespace engine {

void DisplayArea::FitWindow(int screenWidth, int screenHeight, WindowOptions& options) {
    // The usable area of the first display, or 0 x 0 (no scaling) when SDL cannot say.
    int desktopWidth = 0, desktopHeight = 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) {
        desktopWidth = bounds.w;
        desktopHeight = bounds.h;
    }
    FrontEnd::FitToDesktop(screenWidth, screenHeight, desktopWidth, desktopHeight, options.width,
                           options.height);
}

}  // namespace engine
