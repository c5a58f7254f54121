/*
 * Places the active children of an object in a row or column by writing their anchors, pivots and
 * positions. Apply reads each child's sizeDelta without changing it, so sizes must be set
 * beforehand. It runs on enable and again on every update, which picks up added, hidden or resized
 * children and overwrites positions set by hand.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Apply() {
    Transform* t = GetTransform();
    if (!t) return;
    std::vector<RectTransform*> children;
    for (std::size_t i = 0; i < t->ChildCount(); ++i) {
        Object* child = t->GetChild(i)->GetObject();
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    // Besides saving work, this keeps the unsigned size() - 1 below from wrapping around.
    if (children.empty()) return;
    // The alignment value counts through rows of three from the top left: 5 gives column 2 and row
    // 1, so the point is (1, 0.5), the middle of the right edge.
    const int column = static_cast<int>(childAlignment) % 3;
    const int row = static_cast<int>(childAlignment) / 3;
    const Vec2 point{column * 0.5f, 1.0f - row * 0.5f};  // the alignment point, as a fraction
    const bool horizontal = axis == LayoutAxis::Horizontal;
    float length = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* r : children) length += horizontal ? r->sizeDelta.x : r->sizeDelta.y;
    // The row's start, from the alignment point: its left edge, or its top edge.
    float at = horizontal ? -point.x * length : (1.0f - point.y) * length;
    // Three children 100 wide with spacing 10 take 320; centred, the row starts at -160 and the
    // positions are -110, 0 and 110.
    for (RectTransform* r : children) {
        r->anchorMin = point;
        r->anchorMax = point;
        if (horizontal) {
            r->pivot = Vec2{0.5f, point.y};
            r->anchoredPosition = Vec2{at + r->sizeDelta.x * 0.5f, 0.0f};
            at += r->sizeDelta.x + spacing;
        } else {
            // Across the axis the pivot follows the alignment point, so children line up along
            // that edge or centre.
            r->pivot = Vec2{point.x, 0.5f};
            r->anchoredPosition = Vec2{0.0f, at - r->sizeDelta.y * 0.5f};
            at -= r->sizeDelta.y + spacing;
        }
    }
}

void LayoutGroup::ApplyAll(Object& root) {
    std::vector<LayoutGroup*> groups = root.GetComponentsInChildren<LayoutGroup>(true);
    // Children before parents, so a group of groups sees its members laid out.
    std::reverse(groups.begin(), groups.end());
    for (LayoutGroup* g : groups) g->Apply();
}

void LayoutGroup::OnEnable() {
    Apply();
}

void LayoutGroup::OnUpdate() {
    Apply();
}

}  // namespace engine

KEYHOLE_ENUM(engine::LayoutAxis, Horizontal, Vertical)
KEYHOLE_REFLECT(engine::LayoutGroup, engine::Component, FIELD(axis), FIELD(spacing),
                FIELD(childAlignment))
