/*
 * Pairs each platform value with its reported name in a reflection table and looks names up there.
 */
#include "engine/services/Platform.h"

#include "engine/reflect/Reflect.h"

KEYHOLE_ENUM_NAMED(engine::Platform, (Android, "Android"), (IPhone, "iPhone"), (MacOS, "macOS"),
                   (Windows, "Windows"), (Linux, "Linux"))

namespace engine {

const char* PlatformName(Platform platform) {
    return EnumName(platform, "Unknown");
}

}  // namespace engine
