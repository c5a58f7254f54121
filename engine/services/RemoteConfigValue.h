#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

/// Where a remote configuration value came from: the activated remote values, or nowhere (the key
/// is not in them and reads as absent).
enum class RemoteValueSource { Static, Remote };

/// One activated value, read by type. A read that cannot give its type yields no value.
class RemoteConfigValue {
  public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(nlohmann::json value);

    RemoteValueSource Source() const { return source; }
    /// True when the key had a remote value.
    bool IsRemote() const { return source == RemoteValueSource::Remote; }

    /// A JSON boolean, the numbers 0 and 1, or the texts "true", "false", "1", "0" (any case).
    std::optional<bool> AsBoolean() const;
    /// A JSON number or a text that is wholly a finite decimal number.
    std::optional<double> AsDouble() const;
    /// A whole JSON number in the 64-bit range, or a text that is wholly such a number.
    std::optional<std::int64_t> AsLong() const;
    /// A JSON text as it is; numbers and booleans as their JSON text.
    std::optional<std::string> AsString() const;

  private:
    RemoteValueSource source = RemoteValueSource::Static;
    nlohmann::json value;
};

}  // namespace engine
