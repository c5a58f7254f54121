/*
 * Renders a world in one pass: its active cameras are gathered, the target is cleared once, the
 * renderers are collected into a sorted list, and that list is drawn for each camera before the
 * screen layers go on top. Sorting does not depend on a camera, so every view shares one order.
 * Render leaves the frame calls to its callers, and Install's hook puts them around it. The screen
 * layers are one list for the whole process, not one per world or painter.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderView.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"

namespace engine {

namespace {

// Draw order of one renderer: a sorting group sorts as one unit (its order, its z, its
// creation), and its members by their own order inside it.
struct DrawItem {
    const Renderer* renderer = nullptr;
    // The first three keys describe the unit: the group's values, or the renderer's own when it
    // has no group.
    int outerOrder = 0;
    float unitZ = 0.0f;
    std::uint64_t unitId = 0;
    // Stays 0 without a group, because outerOrder then already holds the renderer's order.
    int innerOrder = 0;
    float z = 0.0f;
    std::uint64_t id = 0;
    // Index in the collected list. It settles ties between renderers on one object, which share an
    // id, since std::sort does not keep equal items in order.
    std::size_t walk = 0;
};

// The unit keys come before the inner ones so that a group's members stay together: a member of
// order 100 in a group of order 5 still draws below an ungrouped renderer of order 6.
bool DrawnBefore(const DrawItem& a, const DrawItem& b) {
    if (a.outerOrder != b.outerOrder) return a.outerOrder < b.outerOrder;
    if (a.unitZ != b.unitZ) return a.unitZ < b.unitZ;  // farther (lower z) first
    if (a.unitId != b.unitId) return a.unitId < b.unitId;
    if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
    if (a.z != b.z) return a.z < b.z;
    if (a.id != b.id) return a.id < b.id;
    return a.walk < b.walk;
}

std::vector<DrawItem> CollectRenderers(const World& world) {
    std::vector<DrawItem> items;
    for (const Scene* scene : {world.ActiveScene(), world.PersistentScene()}) {
        if (!scene) continue;
        for (const Object* root : scene->RootObjects()) {
            // An inactive root rules out its whole subtree; below an active root each renderer is
            // still checked by itself.
            if (!root->ActiveInHierarchy()) continue;
            for (const Renderer* r : root->GetComponentsInChildren<Renderer>()) {
                if (!r->IsActiveAndEnabled() || r->IsDestroying()) continue;
                const Object* o = r->GetObject();
                DrawItem item;
                item.renderer = r;
                item.z = r->GetTransform()->Position().z;
                item.id = o->Id();
                item.walk = items.size();
                // Only the nearest group counts, so a group nested in another sorts as a unit of
                // its own.
                if (const SortingGroup* g = SortingGroup::Of(*o)) {
                    item.outerOrder = g->sortingOrder;
                    item.unitZ = g->GetTransform()->Position().z;
                    item.unitId = g->GetObject()->Id();
                    item.innerOrder = r->sortingOrder;
                } else {
                    item.outerOrder = r->sortingOrder;
                    item.unitZ = item.z;
                    item.unitId = o->Id();
                }
                items.push_back(item);
            }
        }
    }
    std::sort(items.begin(), items.end(), DrawnBefore);
    return items;
}

std::vector<SceneRenderer::ScreenLayer>& ScreenLayers() {
    // Built on first use, so a layer can be added even while other files' statics are being
    // initialised.
    static std::vector<SceneRenderer::ScreenLayer> layers;
    return layers;
}

}  // namespace

Rgba SceneRenderer::ToRgba(Color color) {
    return Rgba::FromFloats(color.r, color.g, color.b, color.a);
}

int SceneRenderer::SortingOrderOf(const Object& object) {
    if (const Renderer* r = object.GetComponent<Renderer>()) return r->EffectiveSortingOrder();
    if (const SortingGroup* g = SortingGroup::Of(object)) return g->sortingOrder;
    return 0;
}

void SceneRenderer::AddScreenLayer(ScreenLayer layer) {
    auto& layers = ScreenLayers();
    if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
}

void SceneRenderer::Render(const World& world, Painter& painter) {
    const float width = static_cast<float>(painter.Width());
    const float height = static_cast<float>(painter.Height());
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::AllActive())
        if (c->GetWorld() == &world) cameras.push_back(c);
    // Cleared before the camera loop, so later cameras draw over earlier ones and only the first
    // one's background shows.
    painter.Clear(cameras.empty() ? Rgba{0, 0, 0, 255} : ToRgba(cameras.front()->backgroundColor));

    if (!cameras.empty()) {
        const std::vector<DrawItem> items = CollectRenderers(world);
        for (const Camera* camera : cameras) {
            // Also keeps the division below from dividing by zero.
            if (camera->orthographicSize <= 0.0f || height <= 0.0f) continue;
            RenderView view;
            view.centre = camera->GetTransform()->Position();
            // orthographicSize is half the visible height: 720 pixels at size 5 give 720 / 10 = 72
            // pixels per unit.
            view.pixelsPerUnit = height / (2.0f * camera->orthographicSize);
            view.width = width;
            view.height = height;
            for (const DrawItem& item : items) item.renderer->Draw(painter, view);
        }
    }
    // Layers run even when the world has no camera.
    for (ScreenLayer layer : ScreenLayers()) layer(world, painter);
}

int SceneRenderer::Install(World& world, Painter& painter) {
    const World* w = &world;
    Painter* p = &painter;
    return world.AddFrameHook(FramePhase::Render, [w, p] {
        p->BeginFrame();
        Render(*w, *p);
        p->EndFrame();
    });
}

SaveResult SceneRenderer::RenderToPng(const World& world, int width, int height,
                                      const std::filesystem::path& path) {
    PainterResult made = Painter::CreateHeadless(width, height);
    if (!made) return SaveResult{"cannot render " + path.string() + ": " + made.error};
    made.painter->BeginFrame();
    Render(world, *made.painter);
    return Screenshot::Take(*made.painter, path);
}

}  // namespace engine
