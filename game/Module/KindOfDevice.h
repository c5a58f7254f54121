#pragma once

/// Classifies the screen by its shape (width over height, in pixels).
class KindOfDevice {
  public:
    enum class DEVICE { phone_16 = 0, phone_21 = 1, tablet = 2 };

    /// Screen width divided by screen height, read anew at every call.
    float GetScreenRatio() const;
    /// phone_21 from a ratio of 2.0 up; else tablet up to 1.53; else phone_16.
    DEVICE eDevice() const { return Classify(GetScreenRatio()); }

    static DEVICE Classify(float ratio);
};
