/*
 * Holds one process-wide input state that the queries read. The Inject calls only append to a
 * queue, and BeginFrame plays that queue in order into the state, so an event injected in the
 * middle of a frame stays invisible until the next BeginFrame. Down and up flags last for one
 * frame, while held state carries over until a release arrives.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/core/World.h"

namespace engine {

namespace {
// Runs during static initialisation, so World is handed the two functions without anyone having to
// call a setup method.
[[maybe_unused]] const bool stepInstalled = [] {
    World::SetInputStep({&Input::BeginFrame, &Input::Reset});
    return true;
}();
enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
struct Event {
    EventKind kind = EventKind::PointerMove;
    Vec2 position;
    KeyCode key = KeyCode::None;
};

struct State {
    std::vector<Event> queue;
    bool down = false;
    bool held = false;
    bool up = false;
    Vec2 position;
    Vec2 previous;
    bool moved = false;
    std::set<int> keysHeld;
    std::set<int> keysDown;
    std::set<int> keysUp;
    std::vector<Touch> touches;
};

State& S() {
    static State state;
    return state;
}
}  // namespace

bool Input::GetPointerDown() {
    return S().down;
}
bool Input::GetPointer() {
    return S().held;
}
bool Input::GetPointerUp() {
    return S().up;
}
Vec2 Input::PointerPosition() {
    return S().position;
}
Vec2 Input::PointerDelta() {
    return S().position - S().previous;
}
int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) return {};
    return S().touches[index];
}

bool Input::GetKeyDown(KeyCode key) {
    return S().keysDown.count(static_cast<int>(key)) > 0;
}
bool Input::GetKey(KeyCode key) {
    return S().keysHeld.count(static_cast<int>(key)) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return S().keysUp.count(static_cast<int>(key)) > 0;
}

void Input::InjectPointerDown(Vec2 screen) {
    S().queue.push_back({EventKind::PointerDown, screen});
}
void Input::InjectPointerMove(Vec2 screen) {
    S().queue.push_back({EventKind::PointerMove, screen});
}
void Input::InjectPointerUp(Vec2 screen) {
    S().queue.push_back({EventKind::PointerUp, screen});
}
void Input::InjectKeyDown(KeyCode key) {
    S().queue.push_back({EventKind::KeyDown, {}, key});
}
void Input::InjectKeyUp(KeyCode key) {
    S().queue.push_back({EventKind::KeyUp, {}, key});
}

void Input::BeginFrame() {
    State& s = S();
    // Held state is left alone here, because a pointer or key that simply stays down sends no
    // event.
    s.down = s.up = s.moved = false;
    s.keysDown.clear();
    s.keysUp.clear();
    // Saved before the events are played, so the delta spans the whole frame: from (10, 0), moves
    // to (12, 0) and (15, 0) give (5, 0).
    s.previous = s.position;
    bool began = false;
    for (const Event& e : s.queue) {
        switch (e.kind) {
            case EventKind::PointerDown:
                // Down stays set even if a release follows in the same queue, so a quick tap ends
                // the frame with down and up true and held false.
                s.down = s.held = began = true;
                s.position = e.position;
                break;
            case EventKind::PointerMove:
                // Compared with the position left by the preceding event, so a move to the same
                // spot does not count, but moving away and back does, even though the delta is
                // then zero.
                s.moved = s.moved || !(e.position == s.position);
                s.position = e.position;
                break;
            case EventKind::PointerUp:
                s.up = true;
                s.held = false;
                s.position = e.position;
                break;
            case EventKind::KeyDown:
                s.keysDown.insert(static_cast<int>(e.key));
                s.keysHeld.insert(static_cast<int>(e.key));
                break;
            case EventKind::KeyUp:
                s.keysUp.insert(static_cast<int>(e.key));
                // Only the held set loses the key; a press and release in one frame still show in
                // both keysDown and keysUp.
                s.keysHeld.erase(static_cast<int>(e.key));
                break;
        }
    }
    s.queue.clear();
    s.touches.clear();
    // On the release frame held is already false, so testing up as well keeps the touch listed
    // once more, as Ended.
    if (s.held || s.up) {
        TouchPhase phase = s.up      ? TouchPhase::Ended
                           : began   ? TouchPhase::Began
                           : s.moved ? TouchPhase::Moved
                                     : TouchPhase::Stationary;
        s.touches.push_back({0, s.position, phase});
    }
}

void Input::Reset() {
    S() = State{};
}

}  // namespace engine
