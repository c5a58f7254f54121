#include "engine/reflect/ContentProblem.h"

#include <string_view>
#include <unordered_set>

namespace engine {

std::string ContentProblem::Text() const {
    std::string out;
    out.append(file.empty() ? std::string_view("<content>") : std::string_view(file));
    if (line > 0) out.append(":").append(std::to_string(line));
    out.append(": ");
    if (!objectPath.empty()) out.append("object '").append(objectPath).append("': ");
    if (!field.empty()) out.append("field '").append(field).append("': ");
    out.append(message);
    // Names come from the files: a control byte in one must not reach a terminal or log raw.
    std::string printable;
    printable.reserve(out.size());
    for (unsigned char c : out) {
        if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789ABCDEF";
            printable += "\\x";
            printable += hex[c >> 4];
            printable += hex[c & 15];
        } else {
            printable += static_cast<char>(c);
        }
    }
    return printable;
}

std::vector<std::string> ProblemLines(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    for (const ContentProblem& p : problems) {
        std::string text = p.Text();
        if (seen.insert(text).second) lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace engine
