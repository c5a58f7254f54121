/*
 * Collects log lines through a sink that is attached for the object's lifetime. The sink may run
 * on any thread that logs, so the readers take the mutex and return copies or counts.
 */
#include "engine/core/LogCapture.h"

namespace engine {

LogCapture::LogCapture() {
    sinkKey = Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // The sink holds a raw `this`, so it has to be detached before the members go.
    Log::RemoveSink(sinkKey);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
}

int LogCapture::Count(std::string_view part) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& line : lines) {
        // An empty `part` is found in every line, so it counts them all.
        if (line.text.find(part) != std::string::npos) ++count;
    }
    return count;
}

int LogCapture::CountLevel(LogLevel level) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& line : lines) {
        if (line.level == level) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace engine
