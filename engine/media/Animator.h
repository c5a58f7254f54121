#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimatorState.h"
#include "engine/media/TimelinePlayback.h"

namespace engine {

/// Plays named animation clips on its object's tree in game time. A trigger starts the state
/// that answers it (from the beginning, also when it is playing already); a clip that ends goes
/// on to its `next` state. Clip events call operations by name, as film events do.
class Animator : public Component {
  public:
    /// The states (authored).
    std::vector<AnimatorState> states;
    /// State entered in the first frame ("" waits for a trigger) (authored).
    std::string defaultState;
    /// Playback speed, 1 normal (authored).
    float speed = 1.0f;

    /// Starts the state whose trigger is `name`; an unknown trigger is logged and ignored.
    void SetTrigger(const std::string& name);
    /// Starts the state called `name` from its beginning; false (logged) when there is none.
    bool Play(const std::string& name);
    /// Name of the state playing or last played ("" before any).
    const std::string& CurrentState() const { return current; }
    /// True while a clip is running (a looping clip runs until another state starts).
    bool IsPlaying() const { return playing; }

    void OnStart() override;
    void OnUpdate() override;

  private:
    const AnimatorState* Find(const std::string& name) const;

    TimelinePlayback playback;
    std::string current;
    bool playing = false;
};

}  // namespace engine
