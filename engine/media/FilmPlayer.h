#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/FilmAsset.h"
#include "engine/media/TimelinePlayback.h"

namespace engine {

/// Plays a film (a timeline asset) on its object's tree in game time: tracks switch objects on
/// and off, move and tint them; events call operations by name on the way.
///
/// States: stopped (time 0 unless set) → playing (Play, Resume) → paused (Pause) or stopped
/// (Stop). A film that does not loop stops by itself at its end and keeps its last picture; Play
/// then starts it again from the beginning.
class FilmPlayer : public Component {
  public:
    enum class State { Stopped, Playing, Paused };

    /// The film (authored).
    std::shared_ptr<const FilmAsset> film;
    /// Starts playing in the first frame (authored).
    bool playOnAwake = false;

    /// Plays from the current time (from the start when the film is at its end).
    void Play();
    /// Holds the film at its current time.
    void Pause();
    /// Goes on playing after Pause; does nothing unless paused.
    void Resume();
    /// Stops and puts the time back to 0; the picture stays as it was last applied.
    void Stop();
    /// Moves to `seconds` and applies the film's state there at once, without playing and
    /// without calling its events.
    void SetTime(double seconds);
    /// Current time in seconds.
    double Time() const { return playback.Time(); }
    /// The film's length in seconds (0 without a film).
    double Duration() const;
    State GetState() const { return state; }
    bool IsPlaying() const { return state == State::Playing; }

    void OnStart() override;
    void OnUpdate() override;

  private:
    /// Binds the playback to the film when the field changed.
    bool Ready();

    TimelinePlayback playback;
    const FilmAsset* bound = nullptr;
    State state = State::Stopped;
};

}  // namespace engine
