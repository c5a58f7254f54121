#pragma once

#include <string>
#include <vector>

namespace engine {

class Painter;

/// The `--debug` overlay: frames per second, the active scene and every OverlayLines line, drawn
/// top-left over a dark band on top of the frame.
class DebugOverlay {
  public:
    /// Counts one frame that took `seconds` of real time; the rate is the number of frames over
    /// the last half second or more of counted time.
    void CountFrame(double seconds);
    /// The measured rate (from the frames so far until half a second has been counted; 0 before
    /// any).
    double FramesPerSecond() const;
    /// The lines to show now: "fps: N", "scene: NAME", then the registered lines.
    std::vector<std::string> Lines() const;
    /// Draws the lines at the top-left corner of `painter`'s target.
    void Draw(Painter& painter) const;

  private:
    double windowSeconds = 0.0;
    int windowFrames = 0;
    double framesPerSecond = 0.0;
};

}  // namespace engine
