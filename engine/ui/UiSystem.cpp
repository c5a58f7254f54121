#include "engine/ui/UiSystem.h"

#include <map>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// Per world: a token owned by the installed hook. The hook (and so the token) goes with its
// world, so a later world at the same address reads as not installed.
std::map<const World*, std::weak_ptr<void>>& Installed() {
    static std::map<const World*, std::weak_ptr<void>> installed;
    return installed;
}

Button* ButtonUnder(const World& world, Vec2 screen) {
    Component* hit = UI::Raycast(world, screen);
    if (!hit) return nullptr;
    Button* button = hit->GetObject()->GetComponentInParent<Button>();
    if (!button || !button->IsActiveAndEnabled() || button->IsDestroying()) return nullptr;
    return button;
}

struct PressState {
    Ref<Button> pressed;
};

}  // namespace

// Press and click of the frame's pointer events.
struct UiEvents {
    static void Run(World& world, PressState& state);
};

void UiEvents::Run(World& world, PressState& state) {
    UI::NoteFramePointer(world);
    if (Input::GetPointerDown()) {
        if (Button* old = state.pressed.Get()) UiSystem::SetPressed(*old, false);
        state.pressed.Reset();
        Button* button = ButtonUnder(world, Input::PointerPosition());
        if (button && button->interactable) {
            UiSystem::SetPressed(*button, true);
            state.pressed = button;
        } else if (button && button->IsActiveAndEnabled()) {
            button->onRefused.Invoke();
        }
    }
    if (Input::GetPointerUp()) {
        Button* pressed = state.pressed.Get();
        state.pressed.Reset();
        if (!pressed) return;
        UiSystem::SetPressed(*pressed, false);
        if (ButtonUnder(world, Input::PointerPosition()) == pressed) pressed->Click();
        return;
    }
    // A press whose button was disabled or made non-interactable meanwhile is dropped.
    if (Button* pressed = state.pressed.Get(); pressed && !pressed->interactable) {
        UiSystem::SetPressed(*pressed, false);
        state.pressed.Reset();
    }
}

void UiSystem::SetPressed(Button& button, bool pressed) {
    button.pressed = pressed;
}

void UiSystem::Install(World& world) {
    if (IsInstalled(world)) return;
    std::erase_if(Installed(), [](const auto& entry) { return entry.second.expired(); });
    auto token = std::make_shared<int>(0);
    auto state = std::make_shared<PressState>();
    World* w = &world;
    world.AddFrameHook(FramePhase::UiEvents, [w, state, token] { UiEvents::Run(*w, *state); });
    Installed()[&world] = token;
}

bool UiSystem::IsInstalled(const World& world) {
    auto& installed = Installed();
    auto it = installed.find(&world);
    if (it == installed.end()) return false;
    if (it->second.expired()) {
        installed.erase(it);
        return false;
    }
    return true;
}

}  // namespace engine
