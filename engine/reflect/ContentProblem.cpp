#include "engine/reflect/ContentProblem.h"

#include <string_view>
#include <unordered_set>

#include "engine/core/Log.h"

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
    return Log::Printable(out);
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
