#pragma once

namespace engine {

/// The kind of device the game runs on.
enum class Platform { Android, IPhone, MacOS, Windows, Linux };

/// The platform's name as it reports itself ("Android", "iPhone", "macOS", "Windows", "Linux").
const char* PlatformName(Platform platform);

}  // namespace engine
