#include "engine/services/Platform.h"

namespace engine {

const char* PlatformName(Platform platform) {
    switch (platform) {
        case Platform::Android:
            return "Android";
        case Platform::IPhone:
            return "iPhone";
        case Platform::MacOS:
            return "macOS";
        case Platform::Windows:
            return "Windows";
        case Platform::Linux:
            return "Linux";
    }
    return "Unknown";
}

}  // namespace engine
