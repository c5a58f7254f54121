/*
 * Computes how many screen pixels one canvas unit covers and collects a world's canvases in
 * drawing order. ScaleFor depends only on the canvas fields and the size passed in, while Scale
 * feeds it the app's current screen. ActiveCanvases builds a new list on each call, so a changed
 * sortingOrder or active state counts from the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(int width, int height) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // The logarithms below need positive ratios, so an unset reference or an empty screen falls
    // back to one pixel per unit.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || width <= 0 || height <= 0)
        return 1.0f;
    // Blending in log space makes a screen twice as wide and half as high come out at 1.
    const float logW = std::log2(static_cast<float>(width) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(height) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 screen and a match of 0.5, the logs are 1 and 0, the
    // blend is 0.5 and the scale is about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::Scale() const {
    return ScaleFor(App::ScreenWidth(), App::ScreenHeight());
}

std::vector<Canvas*> Canvas::ActiveCanvases(const World& world) {
    std::vector<Canvas*> out;
    for (const Scene* scene : {world.ActiveScene(), world.PersistentScene()}) {
        if (!scene) continue;
        for (const Object* root : scene->RootObjects()) {
            if (!root->ActiveInHierarchy()) continue;
            for (Canvas* c : root->GetComponentsInChildren<Canvas>())
                if (c->IsActiveAndEnabled() && !c->IsDestroying()) out.push_back(c);
        }
    }
    // Ids settle equal sorting orders, so the result does not depend on scene or hierarchy
    // position.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetObject()->Id() < b->GetObject()->Id();
    });
    return out;
}

void Canvas::OnCreate() {
    if (World* w = GetWorld()) UiSystem::Install(*w);
}

}  // namespace engine

KEYHOLE_ENUM(engine::CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)
KEYHOLE_REFLECT(engine::Canvas, engine::Component, FIELD(renderCamera), FIELD(sortingLayerName),
                FIELD(sortingOrder), FIELD(scaleMode), FIELD(referenceResolution),
                FIELD(matchWidthOrHeight), FIELD(scaleFactor))
