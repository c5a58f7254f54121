#include "engine/services/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/FloatChars.h"

namespace engine {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes of non-ASCII text can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

RemoteConfigValue::RemoteConfigValue(nlohmann::json value)
    : source(RemoteValueSource::Remote), value(std::move(value)) {}

std::optional<bool> RemoteConfigValue::AsBoolean() const {
    if (!IsRemote()) return std::nullopt;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) {
        const auto number = value.get<double>();
        if (number == 0 || number == 1) return number == 1;
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string text = Lower(value.get<std::string>());
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
    }
    return std::nullopt;
}

std::optional<double> RemoteConfigValue::AsDouble() const {
    if (!IsRemote()) return std::nullopt;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        double number = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = FloatFromChars(text.data(), end, number);
        if (ec == std::errc() && ptr == end && !text.empty() && std::isfinite(number)) {
            return number;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> RemoteConfigValue::AsLong() const {
    if (!IsRemote()) return std::nullopt;
    // Unsigned first: the JSON library counts unsigned numbers as integers too.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Without this test 2^63 and above would turn negative in the cast below.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            // The range test must come first, since casting an out-of-range double is undefined.
            // 3.0 gives 3, while 3.5 and NaN fail the trunc comparison.
            return static_cast<std::int64_t>(number);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, number);
        // The text "3.0" stops at the point and yields nothing, although the JSON number 3.0 reads
        // as 3.
        if (ec == std::errc() && ptr == end && !text.empty()) return number;
    }
    return std::nullopt;
}

std::optional<std::string> RemoteConfigValue::AsString() const {
    if (!IsRemote()) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace engine
