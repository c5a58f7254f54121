#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/frontend/WindowLoop.h"

namespace engine {

namespace {

struct PageLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

PageLoop& Loop() {
    static PageLoop loop;
    return loop;
}

void Step() {
    PageLoop& loop = Loop();
    if (loop.frame()) return;
    emscripten_cancel_main_loop();
    const int code = loop.finish();
    // The run is over: what it held goes now, the page keeps its last picture.
    loop = PageLoop{};
    EM_ASM(
        {
            if (Module["keyholeExit"]) Module["keyholeExit"]($0);
        },
        code);
}

// A tab in the background pauses the game as a minimised window does. It gets no animation
// frames, so one frame runs at once: the game sees the pause (and saves) while the player is away.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!Loop().frame) return EM_FALSE;
    SDL_Event change{};
    change.type = SDL_WINDOWEVENT;
    change.window.event = event->hidden ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow())
        change.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&change);
    if (event->hidden) Step();
    return EM_FALSE;
}

}  // namespace

int WindowLoop::Run(std::function<bool()> frame, std::function<int()> finish) {
    Loop() = PageLoop{std::move(frame), std::move(finish)};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // The browser's animation frames pace the game (no sleeping in a page); the call does not
    // return, so nothing after it runs while the game does.
    emscripten_set_main_loop(Step, 0, 1);
    return 0;
}

void WindowLoop::Linger(const std::function<bool()>&) {}

}  // namespace engine
