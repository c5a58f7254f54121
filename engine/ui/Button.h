#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ClickCall.h"
#include "engine/ui/ClickEvent.h"

namespace engine {

class Image;
class RectTransform;

/// A pressable UI element. A press and a release over the same interactable button (the topmost
/// UI element under the pointer belongs to it) call its click listeners, in the UI events step
/// of the frame. The button tints its target image: normal, pressed while held, disabled when
/// not interactable.
class Button : public Component {
  public:
    bool interactable = true;
    /// Image tinted by the button's state; the Image on the same object when absent.
    Ref<Image> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Called on every click.
    ClickEvent onClick;
    /// Called when the button is pressed while it is not interactable, so a greyed button can
    /// still say why it does nothing.
    ClickEvent onRefused;
    /// Operations content wires to the click; called after the listeners, in order.
    std::vector<ClickCall> onClickCalls;

    /// Calls the click listeners now, as a click would (only when interactable and active).
    /// Returns whether they were called.
    bool Click();
    /// True while a press that started on this button is held.
    bool IsPressed() const { return pressed; }
    /// The tint for the current state.
    Color CurrentTint() const;
    /// The image tinted by the button: targetGraphic, else the Image on the same object.
    Image* TargetImage() const;
    /// The element's layout, or nullptr when the object has none.
    RectTransform* GetRect() const;

    void OnCreate() override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    bool pressed = false;
};

}  // namespace engine
