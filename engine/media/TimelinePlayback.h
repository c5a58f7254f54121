#pragma once

#include <string>

#include "engine/media/Timeline.h"

namespace engine {

class Object;

/// Plays one timeline on an object tree: the shared core of the film player and the animator.
/// Targets are paths below `root` ("" is the root itself), looked up at every application, so a
/// track keeps working while its target is switched off by another track.
class TimelinePlayback {
  public:
    /// The timeline to play (not owned; keep it alive while playing) and the tree it drives.
    void Bind(const Timeline* timeline, Object* root);
    const Timeline* Bound() const { return timeline; }

    /// Current time in seconds, 0..length.
    double Time() const { return time; }
    /// Moves to `seconds` (clamped to 0..length, wrapped for a looping timeline) without
    /// applying anything and without calling events.
    void SetTime(double seconds);
    /// Applies every track's value at the current time.
    void Evaluate() const;
    /// Moves the time on by `seconds`, calls each event whose time is passed on the way
    /// (from the old time, inclusive, to the new one, exclusive; the end inclusive) and applies
    /// the tracks. Returns false once a timeline that does not loop has reached its end.
    bool Advance(double seconds);
    /// Length in seconds.
    double Length() const;

  private:
    void CallEvents(double from, double to, bool includeEnd) const;
    void CallEvent(const TimelineEvent& event) const;
    Object* Target(const std::string& path) const;

    const Timeline* timeline = nullptr;
    Object* root = nullptr;
    double time = 0;
    unsigned moves = 0;
};

}  // namespace engine
