/*
 * Lays out a UI tree for a given screen size without drawing it and reports what would look wrong
 * as path and message pairs. Check visits the texts first and then the buttons, comparing pixel
 * rectangles with the safe area, the screen and the buttons already accepted. The helpers build
 * object paths, compare rectangles with a small tolerance and decide which objects count as shown.
 * An empty result means that no problem was found.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Builds the path from the object upwards and includes the root's own name: a button Ok in Panel
// under the root Popup gives "Popup/Panel/Ok". For the root itself the loop stops at once and only
// its name remains.
std::string PathOf(const Object& object, const Object& root) {
    std::string path = object.Name();
    for (const Object* o = object.Parent(); o && o != root.Parent(); o = o->Parent())
        path = o->Name() + "/" + path;
    return path;
}

// Half a pixel of slack for rectangles made of scaled canvas units.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// Rectangles must share more than half a pixel on both axes. With one ending at x = 100, a
// neighbour starting at 99.8 does not overlap it, but one starting at 99 can.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float e = 0.5f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

// Rounds for reading only; the checks use the exact values, so a reported rectangle may look as if
// it just fits.
std::string Describe(const ScreenRect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "(" + n(r.x) + ", " + n(r.y) + ") " + n(r.width) + "x" + n(r.height);
}

// Active itself and in every parent up to `root` (whether `root`'s own parents are active does not
// matter: a popup is checked as it shows).
bool Shown(const Object& object, const Object& root, bool includeInactive) {
    if (includeInactive) return true;
    for (const Object* o = &object; o; o = o->Parent()) {
        if (!o->ActiveSelf()) return false;
        if (o == &root) break;
    }
    return true;
}

}  // namespace

std::string LayoutCheck::ScreenName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<LayoutProblem> LayoutCheck::Check(const Object& root, int width, int height,
                                              ScreenRect safeArea, bool includeInactive) {
    std::vector<LayoutProblem> problems;
    const std::string at = " at " + ScreenName(width, height);
    const ScreenRect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    // Inactive objects are requested as well, and Shown does the filtering, because activity is
    // judged only up to the checked root.
    for (const Text* text : root.GetComponentsInChildren<Text>(true)) {
        if (!text->Enabled() || text->text.empty()) continue;
        if (!Shown(*text->GetObject(), root, includeInactive)) continue;
        const std::string path = PathOf(*text->GetObject(), root);
        const TextLines lines = text->LayoutOnScreen(width, height);
        if (!lines.fits)
            problems.push_back(
                {path, "text \"" + text->text + "\" does not fit its rectangle" + at +
                           (lines.brokeWord ? " (a word is wider than the line)" : "")});
        // A text without a RectTransform gets only the fit check above.
        if (const RectTransform* rect = text->GetRect()) {
            const ScreenRect r = rect->ScreenRectFor(width, height);
            if (!Inside(r, safeArea))
                problems.push_back({path, "text \"" + text->text + "\" at " + Describe(r) +
                                              " is not inside the safe area " + Describe(safeArea) +
                                              at});
        }
    }
    struct Placed {
        const Button* button;
        ScreenRect rect;
    };
    // Hidden buttons are often alternatives to shown ones in the same place: they are checked
    // against the screen, but only buttons that show together can overlap.
    std::vector<Placed> buttons;
    for (const Button* button : root.GetComponentsInChildren<Button>(true)) {
        if (!button->Enabled() || !Shown(*button->GetObject(), root, includeInactive)) continue;
        const RectTransform* rect = button->GetRect();
        if (!rect) continue;
        const ScreenRect r = rect->ScreenRectFor(width, height);
        const std::string path = PathOf(*button->GetObject(), root);
        // A button gets at most one of these two messages; leaving the screen takes precedence
        // over leaving the safe area.
        if (!Inside(r, screen))
            problems.push_back({path, "button " + Describe(r) + " is not inside the screen" + at});
        else if (!Inside(r, safeArea))
            problems.push_back({path, "button " + Describe(r) + " is not inside the safe area " +
                                          Describe(safeArea) + at});
        // Passing false applies the activity test even when includeInactive let a hidden button
        // come this far.
        if (!Shown(*button->GetObject(), root, false)) continue;
        for (const Placed& other : buttons) {
            // A button inside another is a part of it (a label's own button), not a clash.
            if (Overlap(r, other.rect) && !Inside(r, other.rect) && !Inside(other.rect, r))
                problems.push_back(
                    {path, "button overlaps " + PathOf(*other.button->GetObject(), root) + at});
        }
        // Added after the comparison, so a button never meets itself and each pair is tested once,
        // reported under the later button.
        buttons.push_back({button, r});
    }
    return problems;
}

}  // namespace engine
