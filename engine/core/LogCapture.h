#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

/// Keeps every log line written while it lives, so tests can assert what was logged.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// Texts of the captured lines, without frame or level.
    std::vector<std::string> Texts() const;
    /// Number of captured lines whose text contains `part`.
    int Count(std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    /// Number of captured lines at `level`.
    int CountLevel(LogLevel level) const;
    void Clear();

  private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
    int sinkKey = 0;
};

}  // namespace engine
