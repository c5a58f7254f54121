#include "game/Module/KindOfDevice.h"

float KindOfDevice::GetScreenRatio() const {
    std::pair<int, int> size{1920, 1080};
    if (screenSizeSource) size = screenSizeSource();
    if (size.second <= 0) return 0.0f;
    return static_cast<float>(size.first) / static_cast<float>(size.second);
}

KindOfDevice::DEVICE KindOfDevice::Classify(float ratio) {
    if (ratio >= 2.0f) return DEVICE::phone_21;
    if (ratio <= 1.53f) return DEVICE::tablet;
    return DEVICE::phone_16;
}

void KindOfDevice::SetScreenSizeSource(ScreenSizeSource source) {
    screenSizeSource = std::move(source);
}
