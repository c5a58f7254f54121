/*
 * Checks each event's names, turns the event into one line of JSON and then, under the mutex,
 * stores it in memory and appends it to the configured file. Validation and JSON building happen
 * before anything is stored, so a refused event leaves no trace in either place. The in-memory
 * list is what the queries read; the file is only written here. A failed write is logged and does
 * not undo or fail the event.
 */
#include "engine/services/Analytics.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

Analytics& Analytics::Default() {
    static Analytics instance;
    return instance;
}

void Analytics::Configure(const std::filesystem::path& newFile) {
    std::lock_guard lock(mutex);
    file = newFile;
}

std::filesystem::path Analytics::File() const {
    std::lock_guard lock(mutex);
    return file;
}

bool Analytics::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    // The cast to unsigned char matters: passing a negative char to the cctype functions is
    // undefined behaviour.
    if (!std::isalpha(static_cast<unsigned char>(name.front()))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

bool Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    if (!IsValidName(name)) {
        Log::Error("Analytics event refused, bad name: \"" + std::string(name) + "\"");
        return false;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& parameter : parameters) {
        if (!IsValidName(parameter.name)) {
            Log::Error("Analytics event " + std::string(name) + " refused, bad parameter name: \"" +
                       parameter.name + "\"");
            return false;
        }
        // Picks the JSON type from the variant's current alternative. If two parameters share a
        // name, the later value overwrites the earlier one in the file's line, while the in-memory
        // event keeps both.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, double>) {
                    // JSON has no NaN or infinity; such a value is written as null.
                    params[parameter.name] =
                        std::isfinite(value) ? nlohmann::ordered_json(value) : nullptr;
                } else {
                    params[parameter.name] = value;
                }
            },
            parameter.value);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const nlohmann::ordered_json line = {{"time_ms", ms}, {"event", name}, {"params", params}};

    // Held over both the append to memory and the file write, so lines from different threads do
    // not mix and the file follows the order of the in-memory list.
    std::lock_guard lock(mutex);
    events.push_back(AnalyticsEvent{std::string(name), std::move(parameters)});
    if (!file.empty()) {
        std::error_code ec;
        // The error code is not looked at here: if the directory cannot be made, opening the file
        // fails and the stream check below reports it.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        // Compact output escapes line breaks inside strings, which keeps one event on one line.
        // The replace handler swaps invalid UTF-8 for a replacement character, where the default
        // handler would throw.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!out) Log::Warning("Analytics file not written: " + file.string());
    }
    return true;
}

bool Analytics::LogPurchase(std::string_view itemId, std::string_view itemName, double value) {
    return LogEvent(kEventPurchase, {{std::string(kParameterItemId), std::string(itemId)},
                                     {std::string(kParameterItemName), std::string(itemName)},
                                     {std::string(kParameterValue), value}});
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex);
    return events;
}

int Analytics::Count(std::string_view name) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& event : events) count += event.name == name ? 1 : 0;
    return count;
}

void Analytics::Clear() {
    std::lock_guard lock(mutex);
    events.clear();
}

}  // namespace engine
