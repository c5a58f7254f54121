/*
 * Opens an SDL window with a renderer and a painter on it, and turns SDL's event queue into the
 * game's own events. Open builds the parts in order inside an Impl, whose destructor takes them
 * down in reverse, so a failure half-way needs no clean-up of its own. SDL puts the origin at the
 * top left and the game at the bottom left, so pointer positions are flipped, and scaled where
 * needed, on their way out of PollEvents. Window events also raise a redraw flag that stays up
 * until TakeRedrawRequest reads it.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Sanitizer builds only: the graphics driver the renderer loaded ("..._dri.so") is unloaded
// again before exit, and the caches it keeps for the whole run then show as leaks of no module
// at all, which no suppression can tell from ours. Kept loaded, they stay reachable as they are
// while it runs, and the leak report holds only what is really lost.
void KeepDriverModulesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // The paths are gathered first and reopened after the walk, so the loader's list of modules is
    // not touched while it is being iterated.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            // Zero keeps the walk going; another value would end it at this module.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only finds a module already in memory, and RTLD_NODELETE then marks it to stay
    // there when its handles are closed.
    for (const std::string& path : drivers)
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

namespace engine {

namespace {

// The keys the game reads (KeyCode), or None.
KeyCode GameKey(SDL_Keycode sym) {
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))
        return static_cast<KeyCode>(sym);  // both use the lower-case ASCII codes
    switch (sym) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        // The keypad's Enter gives the same code as the main one, so readers of the event cannot
        // tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// The SDL objects behind a window. Open fills them in one after another and the destructor tests
// the SDL ones, so a partly built Impl can be destroyed.
struct Window::Impl {
    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    // Starts true, so the first TakeRedrawRequest asks for a drawing even before any window event.
    bool redraw = true;

    ~Impl() {
        painter.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // Given back only if the init succeeded, since SDL counts the inits and quits of a
        // subsystem.
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Window coordinates (top-left origin) to drawing pixels (bottom-left origin).
    void ToDrawing(float wx, float wy, float& x, float& y) const {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        if (lw > 0 && lh > 0) {
            // The renderer's event watch has already taken bars and scale off mouse positions.
            x = wx;
            // With a logical height of 1080, a pointer at wy = 100 gives y = 980.
            y = static_cast<float>(lh) - wy;
            return;
        }
        // Without a logical size, window units can be coarser than pixels. A 1170x540 window with
        // a 2340x1080 output has sx = sy = 2, so (100, 40) becomes x = 200 and y = 1080 - 80 =
        // 1000.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &dw, &dh);
        // A window size of zero gives scale 1 instead of a division by zero.
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        x = wx * sx;
        y = static_cast<float>(dh) - wy * sy;
    }
};

Window::Window(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Window::~Window() = default;

// An early return destroys the local Impl, which undoes the steps that had succeeded. SDL's error
// text is copied into the result before that happens.
WindowResult Window::Open(const WindowOptions& options) {
    if (options.width < 1 || options.height < 1)
        return WindowResult{nullptr, "window size must be at least 1x1"};
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return WindowResult{nullptr, std::string("no display available: ") + SDL_GetError()};
    }
    impl->videoUp = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!impl->window)
        return WindowResult{nullptr, std::string("cannot open a window: ") + SDL_GetError()};
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, rendererFlags);
    if (!impl->renderer) {
        // No GPU path (virtual displays, remote sessions): software still draws everything.
        Log::Warning(std::string("no accelerated renderer, drawing in software: ") +
                     SDL_GetError());
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl->renderer)
        return WindowResult{nullptr, std::string("cannot make a renderer: ") + SDL_GetError()};
    // Has to follow the renderer's creation, which is what loads the driver.
    KeepDriverModulesLoaded();
    impl->painter = Painter::ForRenderer(impl->renderer);
    // Plain new, because the constructor is private and make_unique cannot reach it.
    return WindowResult{std::unique_ptr<Window>(new Window(std::move(impl))), {}};
}

// SDL reports a logical size of 0 while none is set; the renderer's output size is used then.
int Window::Width() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(impl->renderer, &w, &h);
    if (w <= 0) SDL_GetRendererOutputSize(impl->renderer, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(impl->renderer, &w, &h);
    if (h <= 0) SDL_GetRendererOutputSize(impl->renderer, &w, &h);
    return h;
}

bool Window::SetLogicalSize(int width, int height) {
    if (width < 1 || height < 1 || SDL_RenderSetLogicalSize(impl->renderer, width, height) != 0) {
        Log::Error(std::string("cannot draw at ") + std::to_string(width) + "x" +
                   std::to_string(height) + ": " + SDL_GetError());
        return false;
    }
    // Reached only once the renderer has accepted the size, so a refusal leaves the painter
    // untouched.
    impl->painter->BeginFrame();
    return true;
}

Painter& Window::GetPainter() {
    return *impl->painter;
}

void Window::SetTitle(std::string_view title) {
    // A string_view need not end in a null character, which SDL expects, hence the copy.
    SDL_SetWindowTitle(impl->window, std::string(title).c_str());
}

std::string Window::DriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

std::vector<WindowEvent> Window::PollEvents() {
    using Kind = WindowEvent::Kind;
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Made anew for each SDL event, so fields that do not apply to a kind hold their defaults
        // and not the previous event's values.
        WindowEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.kind = Kind::Quit;
                out.push_back(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as touch events of their own; skip SDL's mouse copies of them.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
                ev.button = e.button.button;
                impl->ToDrawing(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                ev.x, ev.y);
                out.push_back(ev);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                ev.kind = Kind::MouseMove;
                impl->ToDrawing(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                ev.x, ev.y);
                out.push_back(ev);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                ev.kind = e.type == SDL_FINGERDOWN ? Kind::TouchDown
                          : e.type == SDL_FINGERUP ? Kind::TouchUp
                                                   : Kind::TouchMove;
                ev.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                // Finger positions are fractions of the window (of the logical area once set).
                const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
                // At a height of 1080, a finger a quarter of the way down (0.25) gives y = 1080 -
                // 270 = 810.
                ev.x = e.tfinger.x * w;
                ev.y = h - e.tfinger.y * h;
                out.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key gives one KeyDown.
                if (e.key.repeat != 0) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    // Back has no down and up of its own: the press is reported and the release
                    // swallowed, or one press would go back twice.
                    if (e.type == SDL_KEYUP) break;
                    ev.kind = Kind::Back;
                    out.push_back(ev);
                } else if (const KeyCode key = GameKey(e.key.keysym.sym); key != KeyCode::None) {
                    ev.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
                    ev.key = key;
                    out.push_back(ev);
                }
                break;
            case SDL_WINDOWEVENT:
                // Shown again, resized, uncovered: what was on screen may be gone.
                impl->redraw = true;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ev.kind = Kind::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        ev.kind = Kind::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        ev.kind = Kind::Minimised;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        ev.kind = Kind::Restored;
                        break;
                    // SDL sends this for size changes made by the user and by the program alike.
                    // The size is read from the renderer in pixels, so it is the real output size
                    // even when Width and Height give a logical one.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        ev.kind = Kind::Resized;
                        SDL_GetRendererOutputSize(impl->renderer, &ev.width, &ev.height);
                        break;
                    default:
                        // Goes straight to the next SDL event, past the push below: the redraw
                        // flag is up, but nothing is reported.
                        continue;
                }
                out.push_back(ev);
                break;
            default:
                break;
        }
    }
    return out;
}

// Reading clears the flag, so several window events between two calls ask for just one redraw.
bool Window::TakeRedrawRequest() {
    const bool asked = impl->redraw;
    impl->redraw = false;
    return asked;
}

}  // namespace engine
