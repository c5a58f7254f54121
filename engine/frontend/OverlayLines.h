#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// The lines of the debug overlay that other layers add: each has a label and a source that says
/// its text at the moment of drawing. Game code adds its own facts (room, popups, selected item),
/// so the engine shows them without knowing them. Process-wide; main thread only.
class OverlayLines {
  public:
    /// Says the line's text now; an empty text hides the line.
    using Source = std::function<std::string()>;

    /// Adds a line shown as "label: text" after the lines added before it; returns a key for
    /// Remove.
    static int Add(std::string label, Source source);
    /// Removes a line (unknown keys are ignored).
    static void Remove(int key);
    /// Removes every line (tests).
    static void Clear();
    /// The visible lines now, in the order added.
    static std::vector<std::string> Texts();
};

}  // namespace engine
