/*
 * Works out where an element lies by climbing from its object to the nearest canvas, then placing
 * each RectTransform found on the way from the outermost inwards with UiTree. No placement is
 * stored, so each query walks the chain again and sees field changes at once. The size and hit
 * queries build on that same walk, using the app's current screen.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// Placement of `rect` on a width x height screen, following the parent chain up to the canvas.
UiPlacement PlaceOnScreen(const RectTransform& rect, int width, int height) {
    std::vector<const RectTransform*> chain;
    const Canvas* canvas = nullptr;
    for (const Object* o = rect.GetObject(); o; o = o->Parent()) {
        // The canvas test comes before the chain grows, so a RectTransform on the canvas's own
        // object is not placed: that object takes the canvas's full-screen placement.
        if (const auto* c = o->GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        if (const auto* r = o->GetComponent<RectTransform>()) chain.push_back(r);
    }
    UiPlacement placement;
    if (canvas) {
        placement = UiTree::Root(*canvas, width, height);
    } else {
        placement.rect =
            ScreenRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }
    // The chain was gathered child first, and each placement needs its parent's result, so it is
    // read backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        placement = UiTree::Place(**it, placement);
    return placement;
}

}  // namespace

ScreenRect RectTransform::ScreenRectFor(int width, int height) const {
    return PlaceOnScreen(*this, width, height).rect;
}

UiPlacement RectTransform::PlacementFor(int width, int height) const {
    return PlaceOnScreen(*this, width, height);
}

ScreenRect RectTransform::GetScreenRect() const {
    return ScreenRectFor(App::ScreenWidth(), App::ScreenHeight());
}

Vec2 RectTransform::RectSize() const {
    const UiPlacement p = PlaceOnScreen(*this, App::ScreenWidth(), App::ScreenHeight());
    // Mirroring leaves the unit negative but the width positive, hence the absolute value: 200
    // pixels at unit -2 give 100. An element scaled to zero reports size 0.
    return Vec2{p.unitX != 0.0f ? p.rect.width / std::abs(p.unitX) : 0.0f,
                p.unitY != 0.0f ? p.rect.height / std::abs(p.unitY) : 0.0f};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const ScreenRect r = GetScreenRect();
    // The right and top edges are excluded, so elements that share an edge never both claim a
    // point on it.
    return screen.x >= r.x && screen.x < r.x + r.width && screen.y >= r.y &&
           screen.y < r.y + r.height;
}

Canvas* RectTransform::GetCanvas() const {
    const Object* o = GetObject();
    return o ? o->GetComponentInParent<Canvas>() : nullptr;
}

// The pivot is kept; it doesn't affect the filled rectangle until a local scale acts about it.
void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

void RectTransform::Pin(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchor;
    anchorMax = anchor;
    // With the pivot on the anchor, position is an inset from the matching corner: anchor (1, 1)
    // and position (-10, -10) put the top right corner 10 units inside the parent's.
    pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::RectTransform, engine::Component, FIELD(anchorMin), FIELD(anchorMax),
                FIELD(pivot), FIELD(anchoredPosition), FIELD(sizeDelta))
