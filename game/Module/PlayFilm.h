#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class FilmPlayer;
class Object;
}  // namespace engine

/// The wrapper of one film player that story scenes, puzzles and items use. A film that played
/// to its end by itself still counts as playing until it is stopped.
class PlayFilm : public engine::Component {
  public:
    engine::Ref<engine::FilmPlayer> thisTimelineFilm;
    /// What the film shows; switched through IS_ACTIVE (may be empty).
    engine::Ref<engine::Object> ObjFilm;
    bool isPlaying = false;
    /// The film's length in seconds, read before the first frame.
    float fTime = 0.0f;

    bool IS_PLAYING() const { return isPlaying; }
    void IS_ACTIVE(bool value);

    void OnStart() override;

    /// Starts the film after `_delayTime` seconds, unless there is none or it counts as playing.
    void Play(float _delayTime);
    void Pause();
    void Resume();
    void Stop();
    /// Moves the film to `time` and shows its state there, without playing.
    void SetTimelineTime(double time);
    /// Stopped on the film's first picture.
    void StopAtStarting();
    /// Stopped on the film's last picture.
    void StopAtEnding();
    /// The film player's own state: false once a film has reached its end.
    bool IsTimelinePlaying() const;

    engine::Routine IePlay(float _delay);
};
