#include "engine/ui/UI.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// Colliders ask the UI before they take a press or a tap.
[[maybe_unused]] const bool coverInstalled = [] {
    PointerDispatcher::SetCoverQuery(&UI::IsScreenPointOverUI);
    return true;
}();

// The press or release of one frame as the buttons judged it.
struct FramePointer {
    const World* world = nullptr;
    std::uint64_t frame = 0;
    Vec2 position;
    bool over = false;
    bool pressOver = false;  // the press of the pointer's current gesture was on the UI
};

FramePointer& Noted() {
    static FramePointer noted;
    return noted;
}

bool Contains(const ScreenRect& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// The element of `object` a pointer can hit: a raycast-target image or text, else a button.
Component* HitTarget(const Object& object) {
    if (auto* image = object.GetComponent<Image>();
        image && image->raycastTarget && image->Enabled())
        return image;
    if (auto* text = object.GetComponent<Text>(); text && text->raycastTarget && text->Enabled())
        return text;
    if (auto* button = object.GetComponent<Button>(); button && button->Enabled()) return button;
    return nullptr;
}

}  // namespace

Component* UI::Raycast(const World& world, Vec2 screen) {
    const int width = App::ScreenWidth();
    const int height = App::ScreenHeight();
    const std::vector<Canvas*> canvases = Canvas::ActiveCanvases(world);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Component* top = nullptr;
        UiTree::Walk(**it, width, height, [&](Object& object, const UiPlacement& placement) {
            if (Component* hit = HitTarget(object); hit && Contains(placement.rect, screen))
                top = hit;
        });
        if (top) return top;
    }
    return nullptr;
}

bool UI::IsScreenPointOverUI(Vec2 screen) {
    const World* world = World::Current();
    if (!world) return false;
    // A button that hides itself (or a view) on release must not leave the release to the scene.
    const FramePointer& noted = Noted();
    if (noted.over && noted.world == world && noted.frame == Time::FrameCount() &&
        noted.position == screen)
        return true;
    return Raycast(*world, screen) != nullptr;
}

void UI::NoteFramePointer(const World& world) {
    if (!Input::GetPointerDown() && !Input::GetPointerUp()) return;
    FramePointer& noted = Noted();
    const Vec2 at = Input::PointerPosition();
    const bool over = Raycast(world, at) != nullptr;
    if (Input::GetPointerDown() || noted.world != &world) noted.pressOver = over;
    // A release ends the gesture its press began: one that began on the UI stays the UI's.
    noted.world = &world;
    noted.frame = Time::FrameCount();
    noted.position = at;
    noted.over = over || (Input::GetPointerUp() && noted.pressOver);
}

bool UI::IsPointerOverUI() {
    if (IsScreenPointOverUI(Input::PointerPosition())) return true;
    return Input::TouchCount() > 0 && IsScreenPointOverUI(Input::GetTouch(0).position);
}

bool UI::IsPointerOverUI(int fingerId) {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.fingerId == fingerId) return IsScreenPointOverUI(touch.position);
    }
    return false;
}

ScreenRect UI::SafeArea() {
    return App::SafeArea();
}

}  // namespace engine
