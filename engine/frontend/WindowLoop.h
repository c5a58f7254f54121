#pragma once

#include <functional>

namespace engine {

/// What drives the window front end's frames: on a desktop a loop that paces itself to the
/// target frame rate; in a browser page the page's animation frames.
class WindowLoop {
  public:
    /// Runs `frame` until it returns false, then `finish`, and gives back finish's exit code.
    /// In a page the call never returns: frames run from the page, and finish's exit code is
    /// handed to the page once the run ends.
    static int Run(std::function<bool()> frame, std::function<int()> finish);
    /// Keeps the last picture up a moment so a watcher sees how a run ended, or until `quit`
    /// says the window was closed. A page keeps its last picture anyway.
    static void Linger(const std::function<bool()>& quit);
};

}  // namespace engine
