/*
 * Turns a text's canvas-unit settings into pixel sizes for the placement it is given, and lets
 * TextLayout break it into lines. Drawing and the fit checks share LayoutAt, so a fit check
 * measures the same lines that would be drawn.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Painter.h"
#include "engine/services/App.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Rgba ToRgba(Color c) {
    return Rgba::FromFloats(c.r, c.g, c.b, c.a);
}

TextAlign Horizontal(TextAnchor anchor) {
    // The enum lists three rows of three, left to right from the top, so the remainder is the
    // column and the quotient the row: MiddleRight is 5, giving column 2 and row 1. Reordering
    // TextAnchor breaks both helpers.
    const int column = static_cast<int>(anchor) % 3;
    return column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
}

TextVAlign Vertical(TextAnchor anchor) {
    const int row = static_cast<int>(anchor) / 3;
    return row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
}

}  // namespace

RectTransform* Text::GetRect() const {
    return GetComponent<RectTransform>();
}

TextLines Text::LayoutAt(const UiPlacement& placement) const {
    TextFormat format;
    // The rectangle is in pixels, so the font sizes must be too: size 32 at unitY 1.5 is laid out
    // at 48. Line spacing is a ratio and stays unscaled.
    format.size = fontSize * placement.unitY;
    format.bestFit = bestFit;
    format.minSize = minFontSize * placement.unitY;
    format.maxSize = maxFontSize * placement.unitY;
    format.lineSpacing = lineSpacing;
    return TextLayout::Lay(text, format, placement.rect.width, placement.rect.height);
}

TextLines Text::LayoutOnScreen(int width, int height) const {
    if (const RectTransform* rect = GetRect()) return LayoutAt(rect->PlacementFor(width, height));
    // Without a RectTransform the text gets the whole screen, with one canvas unit per pixel.
    UiPlacement whole;
    whole.rect = ScreenRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    return LayoutAt(whole);
}

bool Text::FitsOnScreen(int width, int height) const {
    return text.empty() || LayoutOnScreen(width, height).fits;
}

bool Text::Fits() const {
    return FitsOnScreen(App::ScreenWidth(), App::ScreenHeight());
}

void Text::Draw(Painter& painter, const UiPlacement& placement) const {
    if (text.empty() || color.a <= 0.0f) return;
    // Text below one pixel is skipped before the cost of layout. With best fit the minimum
    // decides: 10 at unitY 0.05 is 0.5, so nothing is drawn. A negative unitY also ends here for
    // positive sizes.
    if ((bestFit ? minFontSize : fontSize) * placement.unitY < 1.0f) return;
    const TextLines lines = LayoutAt(placement);
    painter.DrawTextLines(lines, placement.rect, ToRgba(color), Horizontal(alignment),
                          Vertical(alignment));
}

}  // namespace engine

KEYHOLE_ENUM(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
             MiddleRight, LowerLeft, LowerCenter, LowerRight)
KEYHOLE_REFLECT(engine::Text, engine::Component, FIELD(text), FIELD(color), FIELD(fontSize),
                FIELD(alignment), FIELD(lineSpacing), FIELD(bestFit), FIELD(minFontSize),
                FIELD(maxFontSize), FIELD(raycastTarget))
