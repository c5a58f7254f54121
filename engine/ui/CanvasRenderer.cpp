/*
 * Paints a canvas in two passes: it gathers the tints of its buttons, then walks the UI tree and
 * hands enabled images and texts to their own Draw. DrawAll does this for the canvases in
 * ActiveCanvases order, so a higher sortingOrder paints over a lower one.
 */
#include "engine/ui/CanvasRenderer.h"

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

// Registration is a side effect of initializing this constant; nothing reads its value, hence
// maybe_unused.
[[maybe_unused]] const bool installed = [] {
    SceneRenderer::AddScreenLayer(&CanvasRenderer::DrawAll);
    return true;
}();

}  // namespace

void CanvasRenderer::Draw(const Canvas& canvas, Painter& painter) {
    // Tints of the images that buttons of this canvas target.
    std::vector<std::pair<const Image*, Color>> tints;
    // Collected before the walk because a target image may be drawn earlier than the button that
    // tints it.
    for (const Button* b : canvas.GetObject()->GetComponentsInChildren<Button>()) {
        if (!b->IsActiveAndEnabled()) continue;
        if (const Image* target = b->TargetImage()) tints.emplace_back(target, b->CurrentTint());
    }
    auto tintOf = [&](const Image* image) {
        // The first button found wins when several target the same image.
        for (const auto& [target, tint] : tints)
            if (target == image) return tint;
        // White multiplies every channel by 1, so an image without a button keeps its own colour.
        return Color::White();
    };
    UiTree::Walk(canvas, painter.Width(), painter.Height(),
                 [&](Object& object, const UiPlacement& placement) {
                     for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                         const Component* c = object.GetComponentAt(i);
                         if (!c->Enabled()) continue;
                         if (const auto* image = dynamic_cast<const Image*>(c))
                             image->Draw(painter, placement, tintOf(image));
                         else if (const auto* text = dynamic_cast<const Text*>(c))
                             text->Draw(painter, placement);
                     }
                 });
}

void CanvasRenderer::DrawAll(const World& world, Painter& painter) {
    for (const Canvas* canvas : Canvas::ActiveCanvases(world)) Draw(*canvas, painter);
}

}  // namespace engine
