#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled() || IsDestroying()) return false;
    onClick.Invoke();
    // A listener may have destroyed or disabled the button; authored calls still belong to this
    // click, and the list is copied in case a call edits it.
    const std::vector<ClickCall> calls = onClickCalls;
    for (const ClickCall& call : calls) call.Invoke();
    return true;
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

Image* Button::TargetImage() const {
    if (Image* target = targetGraphic.Get()) return target;
    return GetComponent<Image>();
}

RectTransform* Button::GetRect() const {
    return GetComponent<RectTransform>();
}

void Button::OnCreate() {
    if (World* w = GetWorld()) UiSystem::Install(*w);
}

void Button::OnDisable() {
    pressed = false;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::Button, engine::Component, FIELD(interactable), FIELD(targetGraphic),
                FIELD(normalColor), FIELD(pressedColor), FIELD(disabledColor), FIELD(onClickCalls))
