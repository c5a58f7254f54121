#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One line of the log as it was written.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::uint64_t frame = 0;
    std::string text;
};

/// Process-wide log. Every line goes to the platform sink (standard error, flushed per line) and to
/// every attached in-memory capture. Safe to call from any thread.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// The frame number stamped on every line; the world sets it at the start of each frame.
    static void SetFrame(std::uint64_t frame);
    static std::uint64_t Frame();

    /// Turns the standard-error sink off (quiet tests) or on again.
    static void SetPlatformSinkEnabled(bool enabled);

    /// Attaches an extra sink; returns a key for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int key);

    /// The text of a line as the platform sink prints it, e.g. "[12] W: text".
    static std::string Format(const LogLine& line);
    /// `text` safe to print: bytes below 0x20 and 0x7F written as \xNN, so text from files or
    /// the network cannot break a line or reach a terminal raw.
    static std::string Printable(std::string_view text);
};

}  // namespace engine
