#pragma once

#include <functional>
#include <utility>

/// Classifies the screen by its shape (width over height, in pixels).
class KindOfDevice {
  public:
    enum class DEVICE { phone_16 = 0, phone_21 = 1, tablet = 2 };

    /// Screen width and height in pixels.
    using ScreenSizeSource = std::function<std::pair<int, int>()>;

    /// Screen width divided by screen height, read anew at every call.
    float GetScreenRatio() const;
    /// phone_21 from a ratio of 2.0 up; else tablet up to 1.53; else phone_16.
    DEVICE eDevice() const { return Classify(GetScreenRatio()); }

    static DEVICE Classify(float ratio);

    /// Where the screen size comes from (the front end or a test sets it); until then a 1920x1080
    /// screen is assumed. An empty function restores that default.
    static void SetScreenSizeSource(ScreenSizeSource source);

  private:
    static inline ScreenSizeSource screenSizeSource;
};
