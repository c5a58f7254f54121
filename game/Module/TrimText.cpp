/*
 * Cuts a text at its asterisks and trims the pieces, so that " a * * b" yields "a" and "b".
 */
#include "game/Module/TrimText.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::vector<std::string> TrimText::GetArrayString(std::string_view _text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The bound is inclusive because start may equal the size after a final asterisk; substr
    // accepts that and gives an empty piece, and start then moves past the end and stops the loop.
    while (start <= _text.size()) {
        std::size_t end = _text.find('*', start);
        if (end == std::string_view::npos) end = _text.size();
        std::string_view piece = _text.substr(start, end - start);
        while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
        while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
        if (!piece.empty()) lines.emplace_back(piece);
        start = end + 1;
    }
    return lines;
}
