#pragma once

#include <string>

namespace engine {

/// Hands a checked link to whatever shows it: the desktop's opener program, or a new tab of the
/// browser the game runs in.
class LinkOpener {
  public:
    /// Opens `url` with `program` (where the platform runs one); `shown` is the link as the log
    /// may print it. False, logged, when it cannot be started.
    static bool Open(const std::string& program, const std::string& url, const std::string& shown);
};

}  // namespace engine
