/*
 * Turns the frame's pointer state into hooks on colliders. For hooks a dispatcher into its world's
 * frame and remembers it weakly, while the colliders own it. Dispatch looks for a collider on a
 * press and remembers it with the camera that found it; later drags and the release go to that
 * collider through that camera, whatever lies under the pointer by then.
 */
#include "engine/input/PointerDispatcher.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

std::weak_ptr<PointerDispatcher>& Current() {
    static std::weak_ptr<PointerDispatcher> current;
    return current;
}

PointerDispatcher::CoverQuery& Cover() {
    static PointerDispatcher::CoverQuery cover;
    return cover;
}

enum class Hook { Press, Drag, Release, Tap };

// Calls one hook on every enabled component of the collider's object. The list is taken first:
// a hook may add or destroy components.
void Send(Collider2D* collider, Hook hook, const PointerEvent& e) {
    Object* object = collider ? collider->GetObject() : nullptr;
    if (!object) return;
    std::vector<std::pair<Component*, LifeToken>> targets;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        targets.emplace_back(c, c->Life());
    }
    for (auto& [c, life] : targets) {
        // The token is tested before the pointer is touched, since an earlier hook in this loop
        // may have destroyed the component. One disabled by an earlier hook is skipped too.
        if (life.expired() || !c->IsActiveAndEnabled()) continue;
        switch (hook) {
            case Hook::Press:
                c->OnPress(e);
                break;
            case Hook::Drag:
                c->OnDrag(e);
                break;
            case Hook::Release:
                c->OnRelease(e);
                break;
            case Hook::Tap:
                c->OnTap(e);
                break;
        }
    }
}

}  // namespace

void PointerDispatcher::SetCoverQuery(CoverQuery query) {
    Cover() = std::move(query);
}

bool PointerDispatcher::IsCovered(Vec2 screen) {
    return Cover() && Cover()(screen);
}

std::shared_ptr<PointerDispatcher> PointerDispatcher::For(World& world) {
    std::shared_ptr<PointerDispatcher> live = Current().lock();
    // A live dispatcher of another world does not match; a new one then takes over the slot, and
    // the older one lives on with its own colliders.
    if (live && live->world == &world) return live;
    live = std::make_shared<PointerDispatcher>(world);
    // A shared pointer in the hook would keep the dispatcher alive, and its destructor, which
    // removes the hook, would not run. Locking during the call keeps it alive even if a hook
    // destroys the last collider.
    std::weak_ptr<PointerDispatcher> weak = live;
    live->hookKey = world.AddFrameHook(FramePhase::PointerHooks, [weak] {
        if (auto d = weak.lock()) d->Dispatch();
    });
    Current() = live;
    return live;
}

PointerDispatcher::PointerDispatcher(World& w) : world(&w) {}

PointerDispatcher::~PointerDispatcher() {
    // The world is a raw pointer, so it is used only while it is still the current one. The key
    // stays -1 when no hook was added.
    if (hookKey >= 0 && World::Current() == world) world->RemoveFrameHook(hookKey);
}

Collider2D* PointerDispatcher::Pressed() const {
    return pressed.Get();
}

PointerDispatcher::Hit PointerDispatcher::Query(Vec2 screen) const {
    const std::vector<Camera*> cameras = Camera::AllActive();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Vec2 worldPoint = (*it)->ScreenToWorldPoint(screen).XY();
        if (Collider2D* c = Physics2D::OverlapPoint(worldPoint))
            return {c, *it, PointerEvent{screen, worldPoint, 0}};
    }
    return {};
}

PointerEvent PointerDispatcher::EventThroughPressCamera(Vec2 screen) const {
    Camera* camera = pressCamera.Get();
    // If the press camera is gone or disabled, the main camera stands in; with no camera at all,
    // the screen point doubles as the world point.
    if (!camera || !camera->IsActiveAndEnabled()) camera = Camera::Main();
    const Vec2 worldPoint = camera ? camera->ScreenToWorldPoint(screen).XY() : screen;
    return PointerEvent{screen, worldPoint, 0};
}

void PointerDispatcher::Dispatch() {
    const Vec2 screen = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        const Hit hit = IsCovered(screen) ? Hit{} : Query(screen);
        // A covered or empty press stores null here, which silences the drags and the release that
        // follow.
        pressed = hit.collider;
        pressCamera = hit.camera;
        if (hit.collider) Send(hit.collider, Hook::Press, hit.event);
    } else if (Input::GetPointer() && pressed && !(Input::PointerDelta() == Vec2{})) {
        Send(pressed.Get(), Hook::Drag, EventThroughPressCamera(screen));
    }
    // Tested apart from the press, so a press and release within one frame send Press, Release and
    // Tap in a single call.
    if (Input::GetPointerUp()) {
        Collider2D* was = pressed.Get();
        const PointerEvent release = EventThroughPressCamera(screen);
        // Cleared before the hooks run, so Pressed() is already null inside OnRelease and OnTap.
        pressed.Reset();
        if (!was) {
            pressCamera.Reset();
            return;
        }
        Send(was, Hook::Release, release);
        // Queried after the release hooks, which may have moved, disabled or destroyed colliders.
        const Hit hit = IsCovered(screen) ? Hit{} : Query(screen);
        // The comparison must come first: a query finds only registered colliders, so a destroyed
        // one fails to match before it would be dereferenced.
        if (hit.collider == was && was->IsQueryable()) Send(was, Hook::Tap, hit.event);
        pressCamera.Reset();
    }
}

}  // namespace engine
