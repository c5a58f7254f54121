/*
 * Turns a canvas's hierarchy into screen rectangles. Root gives the starting placement, and Place
 * derives a child's from its parent's, so Walk carries placements down the tree without storing
 * them. Visitors get parents before children and siblings in order, which lets a caller treat the
 * last match as the topmost.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void WalkChildren(Object& object, const UiPlacement& placement, const UiTree::Visitor& visit) {
    Transform* t = object.GetTransform();
    for (std::size_t i = 0; i < t->ChildCount(); ++i) {
        Object* child = t->GetChild(i)->GetObject();
        // Skipping a hidden or dying child skips its whole subtree as well.
        if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
        if (child->GetComponent<Canvas>()) continue;
        const RectTransform* rect = child->GetComponent<RectTransform>();
        // A plain grouping object passes its parent's placement through, so its own Transform
        // scale has no effect on the layout below it.
        const UiPlacement own = rect ? UiTree::Place(*rect, placement) : placement;
        visit(*child, own);
        WalkChildren(*child, own, visit);
    }
}

}  // namespace

UiPlacement UiTree::Root(const Canvas& canvas, int width, int height) {
    const float scale = canvas.ScaleFor(width, height);
    UiPlacement p;
    p.rect = ScreenRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    p.unitX = scale;
    p.unitY = scale;
    return p;
}

UiPlacement UiTree::Place(const RectTransform& rect, const UiPlacement& parent) {
    // Work in the parent's canvas units, then map the pivot back to pixels; the own local scale
    // acts about the pivot, so a popup scaling up grows from its pivot.
    const float parentW = parent.unitX != 0.0f ? parent.rect.width / parent.unitX : 0.0f;
    // A zero scale makes the unit 0; the parent then counts as having no size, which avoids a
    // division by zero.
    const float parentH = parent.unitY != 0.0f ? parent.rect.height / parent.unitY : 0.0f;
    const float ax0 = rect.anchorMin.x * parentW;
    const float ax1 = rect.anchorMax.x * parentW;
    const float ay0 = rect.anchorMin.y * parentH;
    const float ay1 = rect.anchorMax.y * parentH;
    // With a parent 800 units wide, anchors 0.25 and 0.75 span 400, and sizeDelta -20 makes the
    // width 380. With pivot 0.5 and position 10, the pivot lies at 200 + 200 + 10 = 410.
    const float w = (ax1 - ax0) + rect.sizeDelta.x;
    const float h = (ay1 - ay0) + rect.sizeDelta.y;
    const float pivotX = ax0 + (ax1 - ax0) * rect.pivot.x + rect.anchoredPosition.x;
    const float pivotY = ay0 + (ay1 - ay0) * rect.pivot.y + rect.anchoredPosition.y;
    const float screenPivotX = parent.rect.x + pivotX * parent.unitX;
    const float screenPivotY = parent.rect.y + pivotY * parent.unitY;

    const Vec3 scale = rect.GetTransform()->LocalScale();
    UiPlacement p;
    // The local scale goes into the unit, so it reaches the descendants, but the pivot above was
    // mapped with the parent's unit: an element's own scale doesn't move its pivot.
    p.unitX = parent.unitX * scale.x;
    p.unitY = parent.unitY * scale.y;
    p.rect.width = w * p.unitX;
    p.rect.height = h * p.unitY;
    // Continuing the example with the parent at x 0, unit 2 and scale 1: the pivot is at pixel
    // 820, the width is 760, and the left edge is 820 - 380 = 440.
    p.rect.x = screenPivotX - rect.pivot.x * p.rect.width;
    p.rect.y = screenPivotY - rect.pivot.y * p.rect.height;
    // A mirroring scale leaves a rectangle with its corner on the other side.
    if (p.rect.width < 0.0f) {
        // A width of -50 at x 100 becomes 50 at x 50. The unit keeps its sign, so users of it must
        // allow for negatives.
        p.rect.x += p.rect.width;
        p.rect.width = -p.rect.width;
    }
    if (p.rect.height < 0.0f) {
        p.rect.y += p.rect.height;
        p.rect.height = -p.rect.height;
    }
    return p;
}

void UiTree::Walk(const Canvas& canvas, int width, int height, const Visitor& visit) {
    Object* root = canvas.GetObject();
    if (!root) return;
    const UiPlacement placement = Root(canvas, width, height);
    // The canvas's object is visited here because WalkChildren only reports descendants and would
    // skip an object that carries a canvas.
    visit(*root, placement);
    WalkChildren(*root, placement, visit);
}

}  // namespace engine
