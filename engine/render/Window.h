#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/WindowEvent.h"

namespace engine {

struct WindowResult;

/// How a window is opened.
struct WindowOptions {
    std::string title = "Keyhole";
    int width = 2340;
    int height = 1080;
    bool resizable = true;
    bool vsync = true;
};

/// A desktop window with a renderer (SDL2). Main thread only.
class Window {
  public:
    /// Opens a window; when no display can be reached the result carries SDL's reason instead.
    static WindowResult Open(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawing area in pixels (may exceed the window's size on high-density screens);
    /// the logical size once one is set.
    int Width() const;
    int Height() const;
    /// Draws at a fixed `width` x `height` whatever the window's size: the picture is scaled to
    /// fit and centred with bars (aspect kept), and pointer positions arrive in those pixels.
    /// False (with SDL's reason logged) when the renderer refuses.
    bool SetLogicalSize(int width, int height);
    /// The painter that draws into this window.
    Painter& GetPainter();
    /// Takes every pending event from the system, translated; other events are dropped.
    std::vector<WindowEvent> PollEvents();
    /// Whether a window event since the last call may have lost the picture on screen (it must
    /// be drawn again even if nothing in it changed).
    bool TakeRedrawRequest();
    void SetTitle(std::string_view title);
    /// Name of the SDL video driver in use (e.g. "x11", "dummy").
    std::string DriverName() const;

    struct Impl;

  private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

/// A window, or the reason there is none.
struct WindowResult {
    std::unique_ptr<Window> window;
    std::string error;
    bool Ok() const { return window != nullptr; }
    explicit operator bool() const { return Ok(); }
};

}  // namespace engine
