#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/render/Camera.h"

/// Lets the player drag an object along one axis between two limits, or freely.
class MovingObjWithDrag : public engine::Component {
  public:
    enum class DIRECTION { horizotal = 0, vertical = 1, free = 2 };

    DIRECTION eDirction = DIRECTION::horizotal;
    /// Dragging needs the close-up camera active; a release activates it.
    bool isNeedZoom = false;
    engine::Ref<engine::Transform> thisTran;
    engine::Ref<engine::Camera> thisCamera;
    engine::Ref<engine::Object> objCamera;
    engine::Ref<engine::Transform> tranLimit_min;
    engine::Ref<engine::Transform> tranLimit_max;
    bool isAllow = true;
    std::shared_ptr<const engine::AudioClipAsset> auMouseDown;
    std::shared_ptr<const engine::AudioClipAsset> auMouseUp;
    engine::Vec3 vStartingPos;
    engine::Vec2 vInputDown;
    engine::Vec2 vInput;
    /// Pointer minus object position at the grab.
    engine::Vec2 vOffset;

    bool IS_ALLOW() const { return isAllow; }
    void IS_ALLOW(bool value) { isAllow = value; }
    engine::Vec3 vPOS() const;
    void vPOS(engine::Vec3 value);
    float fMinX() const;
    float fMaxX() const;
    float fMinY() const;
    float fMaxY() const;

    /// Where a drag that wants the object at `wanted` leaves it: along its axis within its
    /// limits, or anywhere when free.
    engine::Vec3 DragTo(engine::Vec2 wanted) const;

    void OnStart() override;
    void OnPress(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnRelease(const engine::PointerEvent& e) override;

  private:
    bool ZoomActive() const;
    engine::Vec2 PointerWorld(const engine::PointerEvent& e) const;
};
