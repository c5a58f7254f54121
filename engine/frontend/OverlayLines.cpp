/*
 * Keeps one process-wide list of labelled text sources and, each time the texts are asked for,
 * calls the sources in the order added and joins every non-empty answer to its label.
 */
#include "engine/frontend/OverlayLines.h"

#include <algorithm>

namespace engine {

namespace {

struct Line {
    int key = 0;
    std::string label;
    OverlayLines::Source source;
};

struct Registry {
    std::vector<Line> lines;
    // Keeps counting after Remove and Clear, so a stale key cannot remove a line added later.
    int nextKey = 1;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

int OverlayLines::Add(std::string label, Source source) {
    Registry& r = TheRegistry();
    const int key = r.nextKey++;
    r.lines.push_back(Line{key, std::move(label), std::move(source)});
    return key;
}

void OverlayLines::Remove(int key) {
    std::erase_if(TheRegistry().lines, [key](const Line& line) { return line.key == key; });
}

void OverlayLines::Clear() {
    TheRegistry().lines.clear();
}

std::vector<std::string> OverlayLines::Texts() {
    // A source may add or remove lines while it is asked: walk a copy.
    const std::vector<Line> lines = TheRegistry().lines;
    std::vector<std::string> out;
    for (const Line& line : lines) {
        // Calling an empty std::function would throw.
        if (!line.source) continue;
        std::string text = line.source();
        if (!text.empty()) out.push_back(line.label + ": " + text);
    }
    return out;
}

}  // namespace engine
