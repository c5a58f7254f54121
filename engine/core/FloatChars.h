#pragma once

// Floating-point to_chars/from_chars for every toolchain: the standard ones where the library has
// them, otherwise the C library's, held to the same contract (shortest text that reads back the
// same value; no leading blanks or '+', no hex floats).
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

template <typename F>
std::to_chars_result FloatToChars(char* first, char* last, F value) {
    return std::to_chars(first, last, value);
}

template <typename F>
std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

template <typename F>
std::to_chars_result FloatToChars(char* first, char* last, F value) {
    char text[64];
    int length = 0;
    // The fewest digits that read back as the same value.
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<F>(std::strtod(text, nullptr)) == value) break;
    }
    if (length <= 0 || length > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, std::errc{}};
}

template <typename F>
std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool number =
        digits != last && (*digits == '.' || (*digits >= '0' && *digits <= '9') || *digits == 'i' ||
                           *digits == 'I' || *digits == 'n' || *digits == 'N');
    const bool hex =
        last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!number || hex) return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
    value = static_cast<F>(parsed);
    return {first + used, std::errc{}};
}

#endif

}  // namespace engine
