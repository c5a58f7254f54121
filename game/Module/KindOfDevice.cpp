#include "game/Module/KindOfDevice.h"

#include "engine/services/App.h"

float KindOfDevice::GetScreenRatio() const {
    const int height = engine::App::ScreenHeight();
    // A screen without height (a minimised window) has no shape; call it the squarest class.
    if (height <= 0) return 0.0f;
    return static_cast<float>(engine::App::ScreenWidth()) / static_cast<float>(height);
}

KindOfDevice::DEVICE KindOfDevice::Classify(float ratio) {
    if (ratio >= 2.0f) return DEVICE::phone_21;
    if (ratio <= 1.53f) return DEVICE::tablet;
    return DEVICE::phone_16;
}
