#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Theme.h"

namespace engine {

class Object;

/// Which part of the theme an element wears.
enum class ThemeRole {
    Dimmer,
    Panel,
    Title,
    Body,
    Caption,
    Button,
    ButtonLabel,
    SecondaryButton,
    SecondaryLabel,
    CloseButton,
    CloseLabel,
    Bar,
    BarText,
    Slot,
    Hotspot,
    HotspotLabel,
};

/// Dresses the Image or Text on its object in one part of a Theme when created. Image roles set
/// the picture and slicing; the image's colour is set only for plain-colour looks (dimmer, bars),
/// so a game script's tint of a button is not overwritten. Text roles set colour, size, best fit
/// and line spacing. In a room, a SpriteRenderer takes the look's picture and a TextLabel the
/// font's colour (their sizes are world units, set on the object). The first ThemeStyle created in
/// a tree dresses the whole tree below it at once, so a popup's own scripts (on its root, after the
/// ThemeStyle) see the finished look.
class ThemeStyle : public Component {
  public:
    std::shared_ptr<const Theme> theme;
    ThemeRole role = ThemeRole::Body;

    /// Dresses this element now (once; later calls do nothing).
    void Apply();
    /// Dresses every ThemeStyle in `root`'s tree, inactive parts included (the content checker
    /// and tests, which measure texts that were never shown).
    static void ApplyAll(Object& root);

    void OnCreate() override;

  private:
    bool applied = false;
};

}  // namespace engine
