#include <SDL2/SDL.h>

#include "engine/frontend/DisplayArea.h"

namespace engine {

void DisplayArea::FitWindow(int screenWidth, int screenHeight, WindowOptions& options) {
    // The page sizes the screen from the viewport times the device pixel ratio: the canvas holds
    // those pixels one for one, and the page's style shows it at the viewport's size, sharp.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    options.width = screenWidth;
    options.height = screenHeight;
    options.resizable = false;
}

}  // namespace engine
