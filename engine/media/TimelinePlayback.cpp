/*
 * Applies a timeline's tracks to an object tree and calls its events as time moves on. Bind sets
 * the timeline and root, SetTime jumps without side effects, and Advance calls the events it
 * passes, then applies the tracks through Evaluate. The `moves` counter goes up in Bind and
 * SetTime, which lets Advance notice that an event has moved or rebound the playback.
 */
#include "engine/media/TimelinePlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

// Index of the last key at or before `t` (0 before the first key), and the blend towards the
// next key for tracks that interpolate.
struct KeySpan {
    std::size_t index = 0;
    std::size_t next = 0;
    float blend = 0;
};

// Needs at least one key, since size() - 1 would wrap around for an empty list; Evaluate skips
// such tracks. With keys at 1 and 3, t = 2.5 gives index 0, next 1 and blend 0.75. Before the
// first key the blend stays 0, and from the last key on `next` equals `index`, so the end values
// hold.
KeySpan Span(const std::vector<TimelineKey>& keys, double t) {
    KeySpan span;
    // Of several keys with the same time the last one wins, which makes the value jump there.
    for (std::size_t i = 0; i < keys.size() && keys[i].time <= t; ++i) span.index = i;
    span.next = std::min(span.index + 1, keys.size() - 1);
    const double from = keys[span.index].time;
    const double to = keys[span.next].time;
    if (span.next != span.index && to > from && t > from)
        span.blend = static_cast<float>(std::clamp((t - from) / (to - from), 0.0, 1.0));
    return span;
}

// The color a color track drives: the `color` field of the named component type, or of the
// first component that has one.
Color* ColorField(Object& target, const std::string& componentType) {
    for (std::size_t i = 0; i < target.ComponentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        const TypeInfo* type = c ? TypeRegistry::TypeOf(*c) : nullptr;
        if (!type) continue;
        if (!componentType.empty()) {
            const TypeInfo* wanted = TypeRegistry::Find(componentType);
            if (!wanted || !type->IsA(*wanted)) continue;
        }
        const FieldInfo* field = type->FindField("color");
        // The value kind is tested before the cast to Color*. dynamic_cast to void* yields the
        // start of the complete object, which can differ from the Component pointer under multiple
        // inheritance.
        if (field && field->Type().kind == ValueKind::Color)
            return static_cast<Color*>(field->Get(dynamic_cast<void*>(c)));
    }
    return nullptr;
}

}  // namespace

void TimelinePlayback::Bind(const Timeline* bound, Object* boundRoot) {
    timeline = bound;
    root = boundRoot;
    time = 0;
    ++moves;
}

double TimelinePlayback::Length() const {
    return timeline ? timeline->length : 0.0;
}

void TimelinePlayback::SetTime(double seconds) {
    const double length = Length();
    // fmod of an infinity is NaN, and clamp lets NaN through, so such values are replaced first.
    if (!std::isfinite(seconds)) seconds = 0;
    // fmod keeps the sign of its operand, hence the added length and second fmod: at length 4, -1
    // becomes 3 and 9 becomes 1. A time of exactly the length is not wrapped.
    if (timeline && timeline->loop && length > 0 && (seconds < 0 || seconds > length))
        seconds = std::fmod(std::fmod(seconds, length) + length, length);
    time = std::clamp(seconds, 0.0, length);
    ++moves;
}

Object* TimelinePlayback::Target(const std::string& path) const {
    if (!root) return nullptr;
    return path.empty() ? root : root->Find(path);
}

void TimelinePlayback::Evaluate() const {
    if (!timeline) return;
    // Tracks are applied in list order, so the later of two tracks driving the same property wins.
    for (const TimelineTrack& track : timeline->tracks) {
        if (track.keys.empty()) continue;
        Object* target = Target(track.target);
        // A missing target is passed over silently here, while CallEvent logs it.
        if (!target) continue;
        const KeySpan span = Span(track.keys, time);
        const TimelineKey& a = track.keys[span.index];
        const TimelineKey& b = track.keys[span.next];
        switch (track.kind) {
            case TrackKind::Activation:
                // Activation does not blend; the key at or before the current time holds, and
                // SetActive is called only on a change.
                if (target->ActiveSelf() != a.active) target->SetActive(a.active);
                break;
            case TrackKind::Position:
                target->GetTransform()->SetLocalPosition(
                    Vec3::Lerp(a.position, b.position, span.blend));
                break;
            case TrackKind::Rotation:
                // Blends the plain number of degrees, not the shorter way round: halfway from 350
                // to 10 is 180.
                target->GetTransform()->SetLocalEulerAngles(
                    {0, 0, a.rotation + (b.rotation - a.rotation) * span.blend});
                break;
            case TrackKind::Scale: {
                // Scale keys have only x and y, so the target's present z is kept.
                const Vec3 now = target->GetTransform()->LocalScale();
                target->GetTransform()->SetLocalScale(
                    {a.scale.x + (b.scale.x - a.scale.x) * span.blend,
                     a.scale.y + (b.scale.y - a.scale.y) * span.blend, now.z});
                break;
            }
            case TrackKind::Color:
                if (Color* color = ColorField(*target, track.component))
                    *color = Color::Lerp(a.color, b.color, span.blend);
                break;
        }
    }
}

bool TimelinePlayback::Advance(double seconds) {
    if (!timeline) return false;
    const double length = Length();
    // An event may move or rebind the playback; the move it made wins over this one.
    const unsigned before = moves;
    // A negative step counts as 0; time does not run backwards here.
    double to = time + std::max(0.0, seconds);
    if (timeline->loop && length > 0) {
        // Every pass over the end calls the events up to the end, then from the start again.
        while (to >= length) {
            // At length 4, a step of 1 from 3.5 calls the events from 3.5 up to 4, then those from
            // 0 up to 0.5, and leaves the time at 0.5.
            CallEvents(time, length, false);
            // The event's own position stands: this call neither overwrites the time nor applies
            // the tracks.
            if (moves != before) return true;
            to -= length;
            time = 0;
        }
        CallEvents(time, to, false);
        if (moves != before) return true;
        time = to;
        Evaluate();
        return true;
    }
    const bool ended = to >= length;
    if (ended) to = length;
    // On the final step the end is included, otherwise an event placed exactly at the length would
    // not be called.
    CallEvents(time, to, ended);
    if (moves != before) return true;
    time = to;
    Evaluate();
    return !ended;
}

void TimelinePlayback::CallEvents(double from, double to, bool includeEnd) const {
    for (const TimelineEvent& event : timeline->events) {
        // The upper bound is normally left out so that two adjoining steps do not both call an
        // event: one at 2 belongs to the step from 2 to 2.5, not to the one from 1.5 to 2.
        const bool inside =
            event.time >= from && (event.time < to || (includeEnd && event.time <= to));
        if (inside) CallEvent(event);
    }
}

void TimelinePlayback::CallEvent(const TimelineEvent& event) const {
    Object* target = Target(event.target);
    const std::string where = "'" + (root ? root->Name() : std::string()) + "'";
    if (!target) {
        Log::Error("Timeline on " + where + ": no object '" + event.target + "' for " +
                   event.operation);
        return;
    }
    const TypeInfo* wanted =
        event.component.empty() ? nullptr : TypeRegistry::Find(event.component);
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        const TypeInfo* type = c ? TypeRegistry::TypeOf(*c) : nullptr;
        if (!type || (wanted && !type->IsA(*wanted))) continue;
        // The first fitting component that has the operation gets the call, and the search ends
        // there.
        if (!type->FindOperation(event.operation)) continue;
        TypeRegistry::Invoke(*c, event.operation, event.argument);
        return;
    }
    Log::Error("Timeline on " + where + ": no component on '" + target->Name() +
               "' has the operation " + event.operation);
}

}  // namespace engine
