/*
 * Turns a timeline's JSON into tracks and events, gathering problems rather than stopping at the
 * first bad field. Parse reads the plain fields through reflection, then handles keys and
 * arguments separately, because a key's value type depends on its track's kind and an argument's
 * on its operation. The result is built in a local Timeline and reaches the caller only when the
 * reader has counted no problem.
 */
#include "engine/media/Timeline.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/reflect/FieldReader.h"
#include "engine/reflect/Reflect.h"

namespace engine {

/// One key of a track as a file gives it; the value's type follows from the track's kind.
template <class V>
struct TimelineKeyOf {
    float time = 0;
    V value{};
};

// One template serves all value types: each V gets its own TypeInfo, built on the first call of
// Get and kept in a static.
template <class V>
struct Reflection<TimelineKeyOf<V>> {
    static const TypeInfo& Get() {
        using Self = TimelineKeyOf<V>;
        static const TypeInfo info = TypeInfo::Make<Self, void>(
            "TimelineKey", {REQUIRED_FIELD(time), REQUIRED_FIELD(value)});
        return info;
    }
};

}  // namespace engine

KEYHOLE_ENUM_NAMED(engine::TrackKind, (Activation, "activation"), (Position, "position"),
                   (Rotation, "rotation"), (Scale, "scale"), (Color, "color"), (Color, "colour"))

KEYHOLE_REFLECT(engine::TimelineTrack, void, REQUIRED_FIELD(target), REQUIRED_FIELD(kind),
                FIELD(component))
KEYHOLE_REFLECT(engine::TimelineEvent, void, REQUIRED_FIELD(time), FIELD(target), FIELD(component),
                REQUIRED_FIELD(operation))
KEYHOLE_REFLECT(engine::Timeline, void, FIELD(length), FIELD(loop))

namespace engine {

using nlohmann::json;

namespace {

// Reads the keys of a track whose values are V, into the key's slot for that kind.
template <class V, V TimelineKey::*slot>
void ReadKeys(FieldReader& reader, const json& keys, const std::string& field,
              std::vector<TimelineKey>& out) {
    // The reader fills a list with the exact value type first. Each element then becomes a general
    // TimelineKey in which only the time and the one slot are set, so the other slots keep their
    // defaults. For a position track V is Vec3 and the slot is `position`.
    std::vector<TimelineKeyOf<V>> typed;
    reader.Read(keys, ValueTypeOf<std::vector<TimelineKeyOf<V>>>(), &typed, field);
    for (const auto& k : typed) {
        TimelineKey key;
        key.time = k.time;
        key.*slot = k.value;
        out.push_back(key);
    }
}

// What each track kind keys: one line per kind.
struct KindFormat {
    TrackKind kind;
    void (*readKeys)(FieldReader&, const json&, const std::string&, std::vector<TimelineKey>&);
};
// Parse searches this table by kind. A kind without a line here would have its keys neither read
// nor reported.
constexpr KindFormat kKinds[] = {
    {TrackKind::Activation, &ReadKeys<bool, &TimelineKey::active>},
    {TrackKind::Position, &ReadKeys<Vec3, &TimelineKey::position>},
    {TrackKind::Rotation, &ReadKeys<float, &TimelineKey::rotation>},
    {TrackKind::Scale, &ReadKeys<Vec2, &TimelineKey::scale>},
    {TrackKind::Color, &ReadKeys<Color, &TimelineKey::color>},
};

// The JSON type picks the alternative: 3 becomes an int, 3.0 a float and "3" a string. Integers
// are tested first because is_number is true for them as well. Null, lists and objects are refused
// and leave `out` as it was.
bool ParseArgument(const json& v, OperationArg& out) {
    if (v.is_boolean())
        out = v.get<bool>();
    else if (v.is_number_integer())
        out = v.get<int>();
    else if (v.is_number())
        out = v.get<float>();
    else if (v.is_string())
        out = v.get<std::string>();
    else
        return false;
    return true;
}

bool ArgumentFits(OperationArgKind kind, const OperationArg& arg) {
    switch (kind) {
        // An operation without an argument accepts only the empty alternative, so giving it a
        // value is an error.
        case OperationArgKind::None:
            return std::holds_alternative<std::monostate>(arg);
        case OperationArgKind::String:
            return std::holds_alternative<std::string>(arg);
        case OperationArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case OperationArgKind::Int:
            return std::holds_alternative<int>(arg);
        // A file may write 2 for a float, which ParseArgument stores as an int, so both fit. The
        // reverse does not hold: 2.0 does not fit Int.
        case OperationArgKind::Float:
            return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    }
    return false;
}

// Reports and returns null both for an unregistered name and for a registered type that is not a
// component, so callers only have to skip the checks that need the type.
const TypeInfo* ComponentType(FieldReader& reader, const std::string& name,
                              const std::string& field) {
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type || type->Category() != TypeCategory::Component) {
        reader.Report(field, "unknown component type '" + name + "'");
        return nullptr;
    }
    return type;
}

// Reads each element of the list `key` of `j` as an object, calling `read(element, prefix)`.
template <class Fn>
void ForEachObject(FieldReader& reader, const json& j, const char* key, Fn&& read) {
    auto it = j.find(key);
    // An absent list is no problem; a timeline may have no tracks or no events.
    if (it == j.end()) return;
    if (!it->is_array()) {
        reader.Report(key, "wrong type: expected a list, got " + FieldReader::Describe(*it));
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // Builds the path used in reports: fields of the second track get the prefix "tracks[1].",
        // so a bad kind there is named tracks[1].kind. A bad element is reported and skipped, and
        // the ones after it are still read.
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!(*it)[i].is_object()) {
            reader.Report(where,
                          "wrong type: expected an object, got " + FieldReader::Describe((*it)[i]));
            continue;
        }
        read((*it)[i], where + ".");
    }
}

// A time in seconds, not before 0 nor before the one before it.
void CheckTime(FieldReader& reader, float time, float& previous, const std::string& field,
               const char* order) {
    // A field that already has a problem is not judged a second time, and its value does not move
    // `previous`.
    if (reader.Reported(field)) return;
    // Written as a negation so that NaN, for which every comparison is false, is reported too.
    if (!(time >= 0))
        reader.Report(field, "expected a time in seconds, 0 or more");
    else if (time < previous)
        reader.Report(field, order);
    // Keeps the latest time seen, so for 1, 5, 2, 3 both 2 and 3 are reported against 5. Equal
    // times are accepted.
    previous = std::max(previous, time);
}

}  // namespace

bool Timeline::Parse(const json& j, const std::string& file, Timeline& out,
                     std::vector<ContentProblem>& problems) {
    FieldReader reader(problems);
    reader.SetWhere(file, "");
    if (!j.is_object()) {
        reader.Report("", "a timeline must be a JSON object");
        return false;
    }
    Timeline t;
    // "type" says film or animation clip; the asset library has read it.
    reader.ReadFields(TypeInfoOf<Timeline>(), j, &t, "", {"type", "tracks", "events"});
    // Latest time of the keys and events read. It becomes the default length and the lower limit
    // for a stated one; with no keys or events it stays 0.
    float last = 0;

    ForEachObject(reader, j, "tracks", [&](const json& tj, const std::string& where) {
        TimelineTrack track;
        reader.ReadFields(TypeInfoOf<TimelineTrack>(), tj, &track, where, {"keys"});
        // Called only for its report; the type itself is not needed here.
        if (!track.component.empty()) ComponentType(reader, track.component, where + "component");
        auto keys = tj.find("keys");
        if (keys == tj.end()) {
            reader.Report(where + "keys", "missing");
        } else if (!reader.Reported(where + "kind")) {
            // Keys are read only when the kind was read without a problem, since a wrong kind
            // would judge the values by the wrong type and add misleading reports.
            for (const KindFormat& k : kKinds)
                if (k.kind == track.kind) k.readKeys(reader, *keys, where + "keys", track.keys);
        }
        // Starts again for each track: times must rise within a track, not from one track to the
        // next.
        float previous = 0;
        for (std::size_t i = 0; i < track.keys.size(); ++i) {
            CheckTime(reader, track.keys[i].time, previous,
                      where + "keys[" + std::to_string(i) + "].time", "keys must be in time order");
            last = std::max(last, track.keys[i].time);
        }
        t.tracks.push_back(std::move(track));
    });

    float previousEvent = 0;
    ForEachObject(reader, j, "events", [&](const json& ej, const std::string& where) {
        TimelineEvent ev;
        reader.ReadFields(TypeInfoOf<TimelineEvent>(), ej, &ev, where, {"argument"});
        CheckTime(reader, ev.time, previousEvent, where + "time", "events must be in time order");
        last = std::max(last, ev.time);
        if (auto a = ej.find("argument"); a != ej.end() && !ParseArgument(*a, ev.argument))
            reader.Report(where + "argument", "expected a number, text or true/false");
        // Without a component type the operation cannot be checked here; playback then searches
        // the target's components for it.
        const TypeInfo* type = ev.component.empty()
                                   ? nullptr
                                   : ComponentType(reader, ev.component, where + "component");
        if (type && !ev.operation.empty()) {
            // The order of these checks matters: the operation must exist before its argument is
            // compared. The last one takes the argument out as a string, so an operation with an
            // argEnum needs the String kind, or std::get would throw.
            const OperationInfo* op = type->FindOperation(ev.operation);
            if (!op)
                reader.Report(where + "operation",
                              type->Name() + " has no operation '" + ev.operation + "'");
            else if (!ArgumentFits(op->argKind, ev.argument))
                reader.Report(where + "argument", "does not fit " + type->Name() + "." + op->name);
            else if (op->argEnum && !op->argEnum().ValueOf(std::get<std::string>(ev.argument)))
                reader.Report(where + "argument", "'" + std::get<std::string>(ev.argument) +
                                                      "' is not a member of " +
                                                      op->argEnum().Name());
        }
        t.events.push_back(std::move(ev));
    });

    // With the last key at 4, a missing length becomes 4, a stated 3 is reported, and 6 is kept
    // and leaves two seconds after the last key.
    if (!j.contains("length")) {
        t.length = last;
    } else if (!reader.Reported("length")) {
        if (!(t.length >= 0))
            reader.Report("length", "expected a length in seconds, 0 or more");
        else if (t.length < last)
            reader.Report("length", "shorter than the last key or event");
    }
    const bool ok = reader.ProblemCount() == 0;
    // On failure `out` keeps its former content.
    if (ok) out = std::move(t);
    return ok;
}

}  // namespace engine
