// What a page's test asks the running game: where on the screen an object is, so it can tap it
// with a real touch, and which scene is up. Aimed as the walkthrough runner aims its finger.
#include <emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/frontend/AdCardView.h"
#include "engine/frontend/WalkthroughReadings.h"
#include "engine/frontend/WalkthroughValue.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureDecoder.h"
#include "engine/services/AdScreen.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Object* FindByPath(const World& world, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const Scene* scene : {world.ActiveScene(), world.PersistentScene()}) {
        if (!scene) continue;
        Object* r = scene->FindRoot(root);
        if (!r) continue;
        if (rest.empty()) return r;
        if (Object* o = r->Find(rest)) return o;
    }
    return nullptr;
}

Vec2 CentreOf(const Collider2D& collider) {
    Vec2 local = collider.offset;
    if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&collider);
        polygon && !polygon->points.empty()) {
        Vec2 low = polygon->points.front(), high = low;
        for (Vec2 p : polygon->points) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        local += (low + high) * 0.5f;
    }
    const Transform* t = collider.GetTransform();
    return t ? t->TransformPoint({local.x, local.y, 0}).XY() : local;
}

std::string answer;

}  // namespace
}  // namespace engine

extern "C" {

// "x y" in screen pixels (origin bottom-left) of the middle of the object at `path` (a UI
// element or an object with a collider; "AdCard/Close" is the close button of an advert that is
// up), or "" when it is missing, inactive or off every camera.
EMSCRIPTEN_KEEPALIVE const char* keyhole_where(const char* path) {
    using namespace engine;
    answer.clear();
    char text[64];
    // The close button of a full-screen advert, while one is up.
    if (path && std::string(path) == "AdCard/Close") {
        const PictureDecoder* decoder = PictureDecoder::Current();
        if (!decoder || !AdScreen::CurrentCard()) return answer.c_str();
        const Painter& painter = decoder->Target();
        const ScreenRect r = AdCardView::CloseButton(painter.Width(), painter.Height());
        std::snprintf(text, sizeof text, "%.1f %.1f", r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        return (answer = text).c_str();
    }
    const World* world = World::Current();
    Object* object = world && path ? FindByPath(*world, path) : nullptr;
    if (!object || !object->ActiveInHierarchy()) return answer.c_str();
    Vec2 screen;
    if (const RectTransform* rect = object->GetComponent<RectTransform>()) {
        const ScreenRect r = rect->GetScreenRect();
        screen = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    } else if (const Collider2D* collider = object->GetComponent<Collider2D>()) {
        const Vec2 centre = CentreOf(*collider);
        std::vector<Camera*> cameras = Camera::AllActive();
        std::reverse(cameras.begin(), cameras.end());
        const Camera* camera = nullptr;
        for (const Camera* c : cameras)
            if (c->Sees(centre)) {
                camera = c;
                break;
            }
        if (!camera) return answer.c_str();
        screen = camera->WorldToScreenPoint({centre.x, centre.y, 0});
    } else {
        return answer.c_str();
    }
    std::snprintf(text, sizeof text, "%.1f %.1f", screen.x, screen.y);
    answer = text;
    return answer.c_str();
}

// The active scene's name.
EMSCRIPTEN_KEEPALIVE const char* keyhole_scene() {
    using namespace engine;
    answer.clear();
    if (const World* world = engine::World::Current(); world && world->ActiveScene())
        answer = world->ActiveScene()->Name();
    return answer.c_str();
}

// Checks one walkthrough expectation against the game now, as an `expect` step would: "" when
// it holds, else what differs. A list is given as its texts joined by commas.
EMSCRIPTEN_KEEPALIVE const char* keyhole_expect(const char* key, const char* value) {
    using namespace engine;
    const WalkthroughReadings::Entry* entry = key ? WalkthroughReadings::Find(key) : nullptr;
    if (!entry || !entry->reading || !value) return (answer = "no such reading").c_str();
    WalkthroughValue expected;
    expected.kind = entry->kind;
    const std::string text = value;
    if (entry->kind == WalkthroughValue::Kind::Number) {
        expected.number = std::strtoll(text.c_str(), nullptr, 10);
    } else if (entry->kind == WalkthroughValue::Kind::TextList) {
        for (std::size_t from = 0; from <= text.size();) {
            const std::size_t comma = std::min(text.find(',', from), text.size());
            if (comma > from) expected.list.push_back(text.substr(from, comma - from));
            from = comma + 1;
        }
    } else {
        expected.text = text;
    }
    answer = entry->reading(expected, WalkthroughReadings::Context{});
    return answer.c_str();
}

// What the game's memory holds, in bytes: "HEAP IN_USE CACHED BUDGET WAITING" (the heap as grown,
// what is allocated in it now, the texture cache's bytes and budget, pictures waiting for upload).
EMSCRIPTEN_KEEPALIVE const char* keyhole_memory() {
    using namespace engine;
    const struct mallinfo info = mallinfo();
    std::size_t cached = 0, budget = 0, waiting = 0;
    if (const PictureDecoder* decoder = PictureDecoder::Current()) {
        const Painter& painter = decoder->Target();
        cached = painter.CachedBytes();
        budget = painter.TextureBudget();
        waiting = painter.PixelsWaiting();
    }
    char text[160];
    std::snprintf(text, sizeof text, "%zu %zu %zu %zu %zu",
                  static_cast<std::size_t>(EM_ASM_DOUBLE({ return HEAP8.length; })),
                  static_cast<std::size_t>(info.uordblks), cached, budget, waiting);
    answer = text;
    return answer.c_str();
}
}
