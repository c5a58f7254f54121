#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// One named event parameter: text, whole number or floating number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

/// One logged event with its parameters in the order given.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

/// Simulated analytics service: events are appended as JSON lines to a file (when one is set)
/// and kept in memory for tests.
class Analytics {
  public:
    /// The standard purchase event and its parameters.
    static constexpr std::string_view kEventPurchase = "purchase";
    static constexpr std::string_view kParameterItemId = "item_id";
    static constexpr std::string_view kParameterItemName = "item_name";
    static constexpr std::string_view kParameterValue = "value";

    /// The process's one instance, as the game reaches it.
    static Analytics& Default();

    /// Sets the file the events are appended to; empty keeps them in memory only.
    void Configure(const std::filesystem::path& file);
    std::filesystem::path File() const;

    /// Records an event. A name or parameter name that is empty, longer than 40 characters, or
    /// holds anything but letters, digits and '_' (first a letter) is refused with an error line.
    bool LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {});
    /// Records the standard purchase event.
    bool LogPurchase(std::string_view itemId, std::string_view itemName, double value);

    /// Every event recorded since the last Clear, oldest first.
    std::vector<AnalyticsEvent> Events() const;
    /// Number of recorded events named `name`.
    int Count(std::string_view name) const;
    /// Forgets the events kept in memory (the file is left as it is).
    void Clear();

    /// True for a valid event or parameter name.
    static bool IsValidName(std::string_view name);

  private:
    /// Appends one line whole, or nothing: a line cut short (a full disk) is taken back.
    void AppendLocked(const std::string& line);

    mutable std::mutex mutex;
    std::filesystem::path file;
    /// The file's end has been checked for a line a killed or full-disk run cut short.
    bool tailChecked = false;
    /// The refusal of a second game process on the folder has been logged.
    bool refusalLogged = false;
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine
