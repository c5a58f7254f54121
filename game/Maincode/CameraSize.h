#pragma once

#include "engine/core/Component.h"
#include "game/Module/KindOfDevice.h"

/// Keeps the visible width of a camera authored for a 21:9 screen on narrower screens.
class CameraSize : public engine::Component {
  public:
    float fOffsize = 0.85f;
    KindOfDevice thisKindOfDevice;
    float fScreenSize = 0.0f;

    void OnCreate() override;
};
