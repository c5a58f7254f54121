/*
 * Turns an expected value into message text. The kind alone decides which field is read; texts go
 * through nlohmann::json, which quotes and escapes them, while a whole number is printed as plain
 * digits.
 */
#include "engine/frontend/WalkthroughValue.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string WalkthroughValue::Json() const {
    switch (kind) {
        case Kind::Text:
            return nlohmann::json(text).dump();
        case Kind::Number:
            return std::to_string(number);
        case Kind::TextList:
            return nlohmann::json(list).dump();
    }
    // Reached only when kind holds something other than the three enumerators.
    return {};
}

const char* WalkthroughValue::Describe(Kind kind) {
    switch (kind) {
        case Kind::Text:
            return "a text";
        case Kind::Number:
            return "a whole number";
        case Kind::TextList:
            return "a list of texts";
    }
    return "";
}

}  // namespace engine
