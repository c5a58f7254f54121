/*
 * Stamps each line with a level and the current frame, then hands it to standard error, if
 * enabled, and to the attached sinks in the order they were added. One mutex guards the sinks and
 * the platform switch, while the frame number is atomic and needs no lock. Neither Write nor
 * Format escapes anything, so text that may hold control bytes has to go through Printable first.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextKey = 1;
    bool platformSink = true;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

std::atomic<std::uint64_t> currentFrame{0};

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
        case LogLevel::Info:
            break;
    }
    return "I";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, currentFrame.load(), std::string(text)};
    LogState& state = State();
    // Held while the sinks run, so lines reach them one at a time. A sink must not log, add or
    // remove sinks itself, because the mutex is not recursive.
    std::lock_guard lock(state.mutex);
    if (state.platformSink) {
        const std::string formatted = Format(line);
        std::fprintf(stderr, "%s\n", formatted.c_str());
        std::fflush(stderr);
    }
    for (auto& [key, sink] : state.sinks) {
        sink(line);
    }
}

void Log::SetFrame(std::uint64_t frame) {
    currentFrame.store(frame);
}
std::uint64_t Log::Frame() {
    return currentFrame.load();
}

void Log::SetPlatformSinkEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().platformSink = enabled;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    const int key = State().nextKey++;
    State().sinks.emplace(key, std::move(sink));
    return key;
}

// Waits for a Write in progress on another thread, so once this returns the removed sink is no
// longer being called.
void Log::RemoveSink(int key) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(key);
}

std::string Log::Printable(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes from 0x80 up do not turn negative and pass through unchanged, as UTF-8
    // needs. Byte 0x1B gives digits 1 and 11, written as \x1B.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Log::Format(const LogLine& line) {
    std::string out;
    out.reserve(line.text.size() + 24);
    out.append("[").append(std::to_string(line.frame)).append("] ");
    out.append(LevelTag(line.level)).append(": ").append(line.text);
    return out;
}

}  // namespace engine
