#include "engine/frontend/WindowInput.h"

#include "engine/core/KeyCode.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/App.h"

namespace engine {

namespace {

constexpr int kLeftButton = 1;

}  // namespace

WindowInput::WindowInput(World& w) : world(&w) {}

void WindowInput::Handle(const std::vector<WindowEvent>& events) {
    for (const WindowEvent& e : events) Handle(e);
}

void WindowInput::Handle(const WindowEvent& e) {
    using Kind = WindowEvent::Kind;
    const Vec2 at{e.x, e.y};
    switch (e.kind) {
        case Kind::MouseDown:
            if (e.button == kLeftButton) PointerDown(Owner::Mouse, 0, at);
            break;
        case Kind::MouseUp:
            if (e.button == kLeftButton) PointerUp(Owner::Mouse, 0, at);
            break;
        case Kind::MouseMove:
            PointerMove(Owner::Mouse, 0, at);
            break;
        case Kind::TouchDown:
            PointerDown(Owner::Touch, e.finger, at);
            break;
        case Kind::TouchUp:
            PointerUp(Owner::Touch, e.finger, at);
            break;
        case Kind::TouchMove:
            PointerMove(Owner::Touch, e.finger, at);
            break;
        case Kind::Back:
            // The window reports only the press; the key is up again within the same frame.
            Input::InjectKeyDown(KeyCode::Escape);
            Input::InjectKeyUp(KeyCode::Escape);
            break;
        case Kind::FocusLost:
            focused = false;
            UpdatePause();
            break;
        case Kind::FocusGained:
            focused = true;
            UpdatePause();
            break;
        case Kind::Minimised:
            minimised = true;
            UpdatePause();
            break;
        case Kind::Restored:
            minimised = false;
            UpdatePause();
            break;
        case Kind::Resized:
            // The window keeps drawing at the game's screen size; nothing changes for the game.
            break;
        case Kind::Quit:
            quitRequested = true;
            break;
        case Kind::KeyDown:
            Input::InjectKeyDown(e.key);
            break;
        case Kind::KeyUp:
            Input::InjectKeyUp(e.key);
            break;
    }
}

void WindowInput::PointerDown(Owner who, std::int64_t finger, Vec2 at) {
    if (owner != Owner::None) return;  // one pointer: a second finger or the mouse waits
    owner = who;
    ownerFinger = finger;
    lastPosition = at;
    Input::InjectPointerDown(at);
}

void WindowInput::PointerMove(Owner who, std::int64_t finger, Vec2 at) {
    if (owner == Owner::None) {
        // Hovering mouse: the pointer position follows; a finger not down cannot move.
        if (who != Owner::Mouse) return;
    } else if (owner != who || (who == Owner::Touch && finger != ownerFinger)) {
        return;
    }
    lastPosition = at;
    Input::InjectPointerMove(at);
}

void WindowInput::PointerUp(Owner who, std::int64_t finger, Vec2 at) {
    if (owner != who || (who == Owner::Touch && finger != ownerFinger)) return;
    owner = Owner::None;
    lastPosition = at;
    Input::InjectPointerUp(at);
}

void WindowInput::UpdatePause() {
    const bool nowPaused = !focused || minimised;
    if (nowPaused == paused) return;
    paused = nowPaused;
    if (paused && owner != Owner::None) {
        // The release happens elsewhere while the window is away; without it the press would
        // stay held (a drag that never ends).
        owner = Owner::None;
        Input::InjectPointerUp(lastPosition);
    }
    world->SetAppPaused(paused);
    App::NotifyPause(paused);
}

}  // namespace engine
