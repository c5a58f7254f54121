/*
 * Converts between screen pixels and world units for an unrotated orthographic view, and keeps
 * track of the cameras that exist. The conversions share one scale, WorldUnitsPerPixel, and
 * measure offsets from the middle of the screen, which maps to the transform's position, or to the
 * origin when there is no transform. Construction and destruction maintain a shared registry of
 * raw pointers. AllActive filters and sorts a copy of it, and Main picks from that result.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"

namespace engine {

namespace {

struct CameraEntry {
    Camera* camera = nullptr;
    std::uint64_t serial = 0;
};

// Every constructed camera, in construction order; filtered by state when asked.
std::vector<CameraEntry>& Registry() {
    static std::vector<CameraEntry> cameras;
    return cameras;
}

std::uint64_t nextSerial = 0;

// Both sides are at least 1, so the divisions by height below stay defined even when the app
// reports a zero-sized screen.
Vec2 ScreenSize() {
    const int w = std::max(1, App::ScreenWidth());
    const int h = std::max(1, App::ScreenHeight());
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

Camera::Camera() : serial(++nextSerial) {
    Registry().push_back({this, serial});
}

// The registry doesn't own its cameras, so an entry left behind would make AllActive dereference a
// dead pointer.
Camera::~Camera() {
    auto& cameras = Registry();
    std::erase_if(cameras, [this](const CameraEntry& e) { return e.camera == this; });
}

float Camera::WorldUnitsPerPixel() const {
    return 2.f * orthographicSize / ScreenSize().y;
}

// With orthographicSize 5 on a 1600 x 800 screen this is 5 * 1600 / 800 = 10, so the view is 20
// units wide and 10 high.
float Camera::HalfWidth() const {
    const Vec2 size = ScreenSize();
    return orthographicSize * size.x / size.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPx) const {
    const Vec2 size = ScreenSize();
    const Vec3 centre = GetTransform() ? GetTransform()->Position() : Vec3{};
    const float unit = WorldUnitsPerPixel();
    return {centre.x + (screenPx.x - size.x * 0.5f) * unit,
            centre.y + (screenPx.y - size.y * 0.5f) * unit, centre.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 size = ScreenSize();
    const Vec3 centre = GetTransform() ? GetTransform()->Position() : Vec3{};
    const float unit = WorldUnitsPerPixel();
    // A zero or negative orthographicSize gives no usable scale; answering with the screen centre
    // avoids dividing by zero.
    if (unit <= 0) return size * 0.5f;
    return {size.x * 0.5f + (world.x - centre.x) / unit,
            size.y * 0.5f + (world.y - centre.y) / unit};
}

bool Camera::Sees(Vec2 world) const {
    const Vec3 centre = GetTransform() ? GetTransform()->Position() : Vec3{};
    return std::abs(world.x - centre.x) <= HalfWidth() &&
           std::abs(world.y - centre.y) <= orthographicSize;
}

std::vector<Camera*> Camera::AllActive() {
    std::vector<CameraEntry> live;
    for (const CameraEntry& e : Registry()) {
        if (e.camera->GetObject() && e.camera->IsActiveAndEnabled() && !e.camera->IsDestroying())
            live.push_back(e);
    }
    // Stability matters: entries arrive in construction order, and cameras of equal depth must
    // keep it, which also decides which one Main returns.
    std::stable_sort(live.begin(), live.end(), [](const CameraEntry& a, const CameraEntry& b) {
        return a.camera->depth < b.camera->depth;
    });
    std::vector<Camera*> out;
    out.reserve(live.size());
    for (const CameraEntry& e : live) out.push_back(e.camera);
    return out;
}

Camera* Camera::Main() {
    for (Camera* camera : AllActive())
        if (camera->isMain) return camera;
    return nullptr;
}

}  // namespace engine

KEYHOLE_REFLECT(engine::Camera, engine::Component, FIELD(orthographicSize), FIELD(depth),
                FIELD(isMain), FIELD(backgroundColor))
