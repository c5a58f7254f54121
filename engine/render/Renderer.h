#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/media/Rgba.h"

namespace engine {

class Painter;
class Sprite;
struct RenderView;

/// Base of what cameras draw (sprites, text labels, lines). Drawn by the scene renderer sorted by
/// the sorting group's order, then the own sorting order, then farther first (lower world z,
/// z points at the viewer), then creation order.
class Renderer : public Component {
  public:
    /// Higher draws later (on top) among renderers of the same sorting group.
    int sortingOrder = 0;

    /// Draws into `painter` as seen through `view`.
    virtual void Draw(Painter& painter, const RenderView& view) const = 0;
    /// Adds the pictures it draws (to decode them ahead of the first draw).
    virtual void AddPictures(std::vector<std::shared_ptr<const Sprite>>& out) const { (void)out; }

    /// The sorting order the renderer sorts by among everything outside its group: the order of
    /// the nearest active SortingGroup above it (its own object included), else sortingOrder.
    int EffectiveSortingOrder() const;

    /// 8-bit colour of a float colour.
    static Rgba ToRgba(Color color) { return Rgba::FromFloats(color.r, color.g, color.b, color.a); }
};

}  // namespace engine
