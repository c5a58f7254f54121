#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace engine {

/// An orthographic 2D camera looking down the z axis (z points out of the screen, towards the
/// viewer). Its object's world position is the centre of the view; rotation is not used. The
/// screen is App::ScreenWidth() x App::ScreenHeight() pixels, origin bottom-left.
class Camera : public Component {
  public:
    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Drawing order: lower depth draws first; pointer hooks ask higher depth first.
    float depth = 0;
    /// The scene's main camera.
    bool isMain = false;
    /// Colour the view is cleared with before drawing.
    Color backgroundColor{0, 0, 0, 1};

    /// Registers the camera for Main and AllActive.
    Camera();
    /// Leaves the camera registry.
    ~Camera() override;

    /// World point under a screen pixel; z is the camera's z.
    Vec3 ScreenToWorldPoint(Vec2 screenPx) const;
    /// Screen pixel where a world point is seen (z is ignored).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    /// World units covered by one screen pixel.
    float WorldUnitsPerPixel() const;
    /// Half the view width in world units (orthographicSize times the screen's aspect).
    float HalfWidth() const;
    /// True when the world point lies inside the view.
    bool Sees(Vec2 world) const;

    /// The first active and enabled camera marked main (lowest depth, then created first), or
    /// nullptr.
    static Camera* Main();
    /// Every active and enabled camera, by depth (lowest first), then creation order.
    static std::vector<Camera*> AllActive();

  private:
    std::uint64_t serial = 0;
};

}  // namespace engine
