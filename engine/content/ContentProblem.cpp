/*
 * Turns content problems into one-line texts, leaving out whatever is empty, and lists them
 * without repeats.
 */
#include "engine/content/ContentProblem.h"

#include <unordered_set>

namespace engine {

std::string ContentProblem::Text() const {
    std::string out = file.empty() ? std::string("<content>") : file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!objectPath.empty()) out += "object '" + objectPath + "': ";
    if (!field.empty()) out += "field '" + field + "': ";
    out += message;
    return out;
}

std::vector<std::string> ProblemLines(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    for (const ContentProblem& p : problems) {
        std::string text = p.Text();
        // The set keeps its own copy, so text can still be moved; the first of several equal lines
        // keeps its place.
        if (seen.insert(text).second) lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace engine
