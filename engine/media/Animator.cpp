/*
 * Runs a state machine over one timeline playback: a trigger or the default state leads to Play,
 * which binds the clip, and updates advance it until it ends and `next` takes over. `current`
 * keeps the last state's name after the clip ends, while `playing` gates the updates.
 */
#include "engine/media/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

KEYHOLE_REFLECT(engine::Animator, engine::Component, FIELD(states), FIELD(defaultState),
                FIELD(speed), OPERATION(SetTrigger))

namespace engine {

const AnimatorState* Animator::Find(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    for (const AnimatorState& s : states) {
        // The first match in authored order wins; a state with an empty trigger cannot be started
        // from here.
        if (!s.trigger.empty() && s.trigger == name) {
            Play(s.name);
            return;
        }
    }
    Log::Warning("Animator on '" + GetObject()->Name() + "': no state for trigger '" + name + "'");
}

bool Animator::Play(const std::string& name) {
    const AnimatorState* state = Find(name);
    if (!state) {
        Log::Warning("Animator on '" + GetObject()->Name() + "': no state '" + name + "'");
        return false;
    }
    current = state->name;
    // A state without a clip becomes current but does not run, so its `next` is not followed.
    if (!state->clip) {
        playback.Bind(nullptr, GetObject());
        playing = false;
        return true;
    }
    playback.Bind(&state->clip->timeline, GetObject());
    playback.Evaluate();
    playing = true;
    return true;
}

void Animator::OnStart() {
    if (!defaultState.empty() && current.empty()) Play(defaultState);
}

void Animator::OnUpdate() {
    if (!playing) return;
    // Copied, because an event fired inside Advance can call Play and overwrite `current`.
    const std::string running = current;
    if (playback.Advance(Time::DeltaTime() * speed)) return;
    // An event may have started another state; only the clip that ended moves on.
    if (current != running) return;
    playing = false;
    const AnimatorState* state = Find(running);
    if (state && !state->next.empty()) Play(state->next);
}

}  // namespace engine
