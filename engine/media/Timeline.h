#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/reflect/ContentProblem.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

/// What a timeline track drives on its target.
enum class TrackKind { Activation, Position, Rotation, Scale, Color };

/// One key of a track: the value that fits the track's kind is the one set.
struct TimelineKey {
    float time = 0;
    bool active = true;
    Vec3 position;
    /// Degrees about the axis out of the screen.
    float rotation = 0;
    Vec2 scale{1, 1};
    Color color;
};

/// A track: a target object (path below the player's object), optionally a component type that
/// takes the value (color tracks), and keys in time order.
struct TimelineTrack {
    std::string target;
    std::string component;
    TrackKind kind = TrackKind::Activation;
    std::vector<TimelineKey> keys;
};

/// A timed call of an operation by name on a component of the target object.
struct TimelineEvent {
    float time = 0;
    std::string target;
    /// Component type whose operation is called; "" lets the player search the target.
    std::string component;
    std::string operation;
    OperationArg argument;
};

/// The shared format of films and animation clips:
///
///   { "type": "Film" | "AnimationClip", "length": 4, "loop": false,
///     "tracks": [ { "target": "Door", "kind": "activation" | "position" | "rotation" | "scale" |
///     "color",
///                   "component": "SpriteRenderer", "keys": [ {"time": 0, "value": ...} ] } ],
///     "events": [ { "time": 2, "target": "Door", "component": "Lock", "operation": "Open",
///                   "argument": 3 } ] }
///
/// Keys are in time order; the length defaults to the last key or event. Operation names are
/// checked against the reflection declarations when the event names its component type.
/// Tracks, events and the timeline are reflected records read by the field reader; a new kind
/// of track is a TrackKind member, its name and one line in the kinds table of Timeline.cpp.
/// ("colour" is still read as "color".)
struct Timeline {
    float length = 0;
    bool loop = false;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEvent> events;

    /// Reads a timeline from `j`; false with every problem (naming `file`) when it is wrong.
    static bool Parse(const nlohmann::json& j, const std::string& file, Timeline& out,
                      std::vector<ContentProblem>& problems);
};

}  // namespace engine
