#pragma once

#include <functional>
#include <memory>

#include "engine/core/PointerEvent.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Collider2D;
class World;

/// Sends the pointer hooks of a world's colliders in frame step 5, through the active cameras
/// (highest depth first; the first camera whose view has a collider under the pointer wins).
/// OnPress goes to the hit collider's components, OnDrag while the press is held and the pointer
/// moves, OnRelease to the pressed collider wherever the pointer is let go, OnTap when it is let
/// go over that same collider. Made for a world by its first collider; lives while colliders do.
/// A press or a release on a screen point that something drawn over the scene covers (the UI)
/// is not the scene's: no collider takes such a press, and such a release is no tap (the pressed
/// collider still gets OnRelease, so a drag always ends).
class PointerDispatcher {
  public:
    /// Answers whether a screen point is covered over the scene; filled by a higher layer.
    using CoverQuery = std::function<bool(Vec2 screen)>;
    /// Sets the cover query (nullptr: nothing covers the scene).
    static void SetCoverQuery(CoverQuery query);
    /// True when the cover query says `screen` is covered.
    static bool IsCovered(Vec2 screen);

    /// The dispatcher of `world`, made (and hooked into the frame) when there is none.
    static std::shared_ptr<PointerDispatcher> For(World& world);

    /// A dispatcher for `world`; use For, which also hooks it into the frame.
    explicit PointerDispatcher(World& world);
    /// Unhooks itself from its world's frame.
    ~PointerDispatcher();
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    /// One frame's dispatch (the frame hook calls it).
    void Dispatch();
    /// The collider holding the current press, or nullptr.
    Collider2D* Pressed() const;

  private:
    struct Hit {
        Collider2D* collider = nullptr;
        Camera* camera = nullptr;
        PointerEvent event;
    };
    Hit Query(Vec2 screen) const;
    PointerEvent EventThroughPressCamera(Vec2 screen) const;

    World* world = nullptr;
    int hookKey = -1;
    Ref<Collider2D> pressed;
    Ref<Camera> pressCamera;
};

}  // namespace engine
