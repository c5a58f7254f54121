/*
 * Both checks scan the raw text without parsing it, so a bad document can be refused before
 * anything is built from it.
 */
#include "engine/net/JsonGuard.h"

namespace engine {

bool JsonGuard::NestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, [[1]] passes, while [[[1]]] fails at its third bracket.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string JsonGuard::Problem(std::string_view text, int maxDepth) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        return "a NUL byte at byte " + std::to_string(nul);
    if (!NestingWithin(text, maxDepth))
        return "nested too deeply, more than " + std::to_string(maxDepth) + " levels";
    return {};
}

}  // namespace engine
