/*
 * Copies one part of a theme onto the components beside the style, once per style. The role picks
 * either a look, for images and sprites, or a font, for texts and labels; the dimmer is handled
 * apart. Creation dresses the whole subtree, and each style's applied flag turns later visits into
 * no-ops.
 */
#include "engine/ui/ThemeStyle.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Returns null for roles that are not pictures, which sends Apply on to the fonts. The pointer
// leads into the theme, so it is good only while the theme lives.
const Theme::Look* LookOf(const Theme& theme, ThemeRole role) {
    switch (role) {
        case ThemeRole::Panel:
            return &theme.panel;
        case ThemeRole::Button:
            return &theme.button;
        case ThemeRole::SecondaryButton:
            return &theme.secondaryButton;
        case ThemeRole::CloseButton:
            return &theme.closeButton;
        case ThemeRole::Bar:
            return &theme.bar;
        case ThemeRole::Slot:
            return &theme.slot;
        case ThemeRole::Hotspot:
            return &theme.hotspot;
        default:
            return nullptr;
    }
}

// The counterpart for text roles. A new role needs a case in one of these two switches, or Apply
// marks the style as done without changing anything.
const Theme::Font* FontOf(const Theme& theme, ThemeRole role) {
    switch (role) {
        case ThemeRole::Title:
            return &theme.title;
        case ThemeRole::Body:
            return &theme.body;
        case ThemeRole::Caption:
            return &theme.caption;
        case ThemeRole::ButtonLabel:
            return &theme.buttonLabel;
        case ThemeRole::SecondaryLabel:
            return &theme.secondaryLabel;
        case ThemeRole::CloseLabel:
            return &theme.closeLabel;
        case ThemeRole::BarText:
            return &theme.barText;
        case ThemeRole::HotspotLabel:
            return &theme.hotspotLabel;
        default:
            return nullptr;
    }
}

}  // namespace

void ThemeStyle::Apply() {
    // The flag is set only once a theme is present, so a style created without one can still be
    // dressed by a later call.
    if (applied || !theme) return;
    applied = true;
    Object* object = GetObject();
    // The dimmer is a bare colour in the theme, not a Look, so it can't go through LookOf.
    if (role == ThemeRole::Dimmer) {
        if (auto* image = object->GetComponent<Image>()) {
            // Clearing the picture leaves a plain rectangle in the dimmer colour.
            image->sprite = nullptr;
            image->color = theme->dimmer;
            image->raycastTarget = true;  // the dimmer is what keeps taps off the scene
        }
        return;
    }
    if (const Theme::Look* look = LookOf(*theme, role)) {
        if (auto* image = object->GetComponent<Image>()) {
            image->sprite = look->sprite;
            // A border of 0 means there is nothing to slice, so the picture is drawn simple.
            image->type = look->sliceBorder > 0.0f ? ImageType::Sliced : ImageType::Simple;
            image->sliceBorder = look->sliceBorder;
            if (!look->sprite) image->color = look->color;
        }
        // Hotspots in a room: the picture only; the object's scale sizes it in world units.
        if (auto* sprite = object->GetComponent<SpriteRenderer>(); sprite && look->sprite)
            sprite->sprite = look->sprite;
        return;
    }
    if (const Theme::Font* font = FontOf(*theme, role)) {
        if (auto* text = object->GetComponent<Text>()) {
            text->color = font->color;
            text->fontSize = font->size;
            // The theme's size serves both modes: with size 32 and minSize 16, best fit searches
            // 16 to 32, and fixed text uses 32.
            text->maxFontSize = font->size;
            text->minFontSize = font->minSize;
            text->bestFit = font->bestFit;
            text->lineSpacing = font->lineSpacing;
        }
        // Labels in a room keep their size in world units; they take the colour.
        if (auto* label = object->GetComponent<TextLabel>()) label->color = font->color;
    }
}

void ThemeStyle::ApplyAll(Object& root) {
    // Passing true takes in inactive objects, so parts shown later are already dressed.
    for (ThemeStyle* style : root.GetComponentsInChildren<ThemeStyle>(true)) style->Apply();
}

void ThemeStyle::OnCreate() {
    // Parents are created before children: dressing the whole tree here means the first style of
    // a popup finishes its look before the popup's own hooks run.
    ApplyAll(*GetObject());
}

}  // namespace engine

KEYHOLE_ENUM(engine::ThemeRole, Dimmer, Panel, Title, Body, Caption, Button, ButtonLabel,
             SecondaryButton, SecondaryLabel, CloseButton, CloseLabel, Bar, BarText, Slot, Hotspot,
             HotspotLabel)
KEYHOLE_REFLECT(engine::ThemeStyle, engine::Component, FIELD(theme), FIELD(role))
