/*
 * Turns a JSON object into a Timeline of keyed tracks and timed events, checking it along the way.
 * Parse walks the tracks, then the events, then the length, which must come last because it
 * depends on the latest time seen in the other two. A small reader shared by all these steps
 * collects problems and remembers whether there were any. Parsing goes on after a bad entry so
 * that one run reports as much as it can, and the caller's Timeline is replaced only when nothing
 * was wrong. Component and operation names are checked against the type registry.
 */
#include "engine/content/Timeline.h"

#include <cmath>

#include "engine/content/FieldReader.h"
#include "engine/content/JsonFile.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using nlohmann::json;

namespace {
// State of one Parse call. It holds references to the caller's file label and problem list, so it
// must not outlive them. The list may already hold problems from elsewhere; ok covers only those
// added through this reader.
struct Reader {
    const std::string& file;
    std::vector<ContentProblem>& problems;
    bool ok = true;

    void Problem(const std::string& field, std::string message) {
        problems.push_back({file, 0, "", field, std::move(message)});
        ok = false;
    }
    // Reports each key of j that is not in known, so a misspelt optional field is an error instead
    // of being silently ignored. A stray "tiem" in the third key of the first track is reported as
    // "tracks[0].keys[2].tiem".
    void OnlyKeys(const json& j, const std::string& where,
                  std::initializer_list<std::string_view> known) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (std::string_view k : known) found |= it.key() == k;
            if (!found) Problem(where + it.key(), "unknown field");
        }
    }
    // Returns 0 after reporting a problem, so the caller can carry on with the rest of the entry.
    float Time(const json& j, const std::string& field) {
        auto it = j.find("time");
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<float>()) ||
            it->get<float>() < 0) {
            Problem(field + "time", "expected a time in seconds, 0 or more");
            return 0;
        }
        return it->get<float>();
    }
    // An absent field is a problem only when required, but a value of the wrong type is one either
    // way. Both give an empty string, which callers take as "nothing to check further".
    std::string String(const json& j, const char* key, const std::string& field, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Problem(field + key, "missing");
            return {};
        }
        if (!it->is_string()) {
            Problem(field + key, "wrong type: expected a string, got " + JsonFile::Describe(*it));
            return {};
        }
        return it->get<std::string>();
    }
};

bool ParseArgument(const json& v, OperationArg& out) {
    // Integers must be tested before numbers in general, because is_number() is also true for
    // them: 3 becomes an int and 3.0 a float. Null, lists and objects are refused.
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
        case OperationArgKind::None:
            return std::holds_alternative<std::monostate>(arg);
        case OperationArgKind::String:
            return std::holds_alternative<std::string>(arg);
        case OperationArgKind::Bool:
            return std::holds_alternative<bool>(arg);
        case OperationArgKind::Int:
            return std::holds_alternative<int>(arg);
        case OperationArgKind::Float:
            // A whole number written in JSON arrives as an int, so 2 is accepted where a float is
            // wanted. The reverse does not hold: 2.0 does not fit an Int operation.
            return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    }
    return false;
}
}  // namespace

bool Timeline::Parse(const json& j, const std::string& file, Timeline& out,
                     std::vector<ContentProblem>& problems) {
    Reader r{file, problems};
    if (!j.is_object()) {
        r.Problem("", "a timeline must be a JSON object");
        return false;
    }
    // "type" is accepted here but not read by this function.
    r.OnlyKeys(j, "", {"type", "length", "loop", "tracks", "events"});
    Timeline t;
    // Latest time of any key or event so far, across all tracks; it becomes the default length.
    float last = 0;
    if (auto it = j.find("loop"); it != j.end()) {
        if (it->is_boolean())
            t.loop = it->get<bool>();
        else
            r.Problem("loop", "wrong type: expected true or false");
    }
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) r.Problem("tracks", "wrong type: expected a list");
        // The is_array() test in the condition keeps a value of another type, already reported
        // above, from being indexed.
        for (std::size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const json& tj = (*it)[i];
            // Ends in a dot so that field names can be appended directly, as in
            // "tracks[0].target".
            const std::string where = "tracks[" + std::to_string(i) + "].";
            if (!tj.is_object()) {
                r.Problem(where, "expected an object");
                continue;
            }
            r.OnlyKeys(tj, where, {"target", "kind", "component", "keys"});
            TimelineTrack track;
            track.target = r.String(tj, "target", where, true);
            track.component = r.String(tj, "component", where, false);
            std::string kind = r.String(tj, "kind", where, true);
            if (kind == "activation")
                track.kind = TrackKind::Activation;
            else if (kind == "position")
                track.kind = TrackKind::Position;
            else if (kind == "colour" || kind == "color")
                track.kind = TrackKind::Colour;
            else if (!kind.empty())
                r.Problem(where + "kind",
                          "bad track kind '" + kind + "' (kinds: activation, position, colour)");
            if (!track.component.empty()) {
                const TypeInfo* type = TypeRegistry::Find(track.component);
                if (!type || type->Category() != TypeCategory::Component)
                    r.Problem(where + "component",
                              "unknown component type '" + track.component + "'");
            }
            auto keys = tj.find("keys");
            if (keys == tj.end() || !keys->is_array()) {
                r.Problem(where + "keys", "expected a list of {\"time\", \"value\"}");
            } else {
                // Starts below any valid time, so a first key at 0 passes. Equal times are
                // allowed, and the order is checked within one track only.
                float previous = -1;
                for (std::size_t k = 0; k < keys->size(); ++k) {
                    const json& kj = (*keys)[k];
                    const std::string kw = where + "keys[" + std::to_string(k) + "].";
                    if (!kj.is_object()) {
                        r.Problem(kw, "expected {\"time\", \"value\"}");
                        continue;
                    }
                    r.OnlyKeys(kj, kw, {"time", "value"});
                    TimelineKey key;
                    key.time = r.Time(kj, kw);
                    if (key.time < previous) r.Problem(kw + "time", "keys must be in time order");
                    previous = key.time;
                    last = std::max(last, key.time);
                    auto value = kj.find("value");
                    // A missing value takes the same path as one of the wrong type, so both get
                    // the message for the track's kind.
                    bool fits = value != kj.end();
                    if (fits && track.kind == TrackKind::Activation) {
                        fits = value->is_boolean();
                        if (fits) key.active = value->get<bool>();
                    } else if (fits && track.kind == TrackKind::Position) {
                        fits = FieldReader::ParseVec3(*value, key.position);
                    } else if (fits) {
                        fits = FieldReader::ParseColor(*value, key.colour);
                    }
                    if (!fits)
                        r.Problem(kw + "value",
                                  track.kind == TrackKind::Activation ? "expected true or false"
                                  : track.kind == TrackKind::Position ? "expected [x, y(, z)]"
                                                                      : "expected a colour");
                    // Added even after a problem, which does no harm: t is dropped unless the
                    // whole parse succeeds.
                    track.keys.push_back(key);
                }
            }
            t.tracks.push_back(std::move(track));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) r.Problem("events", "wrong type: expected a list");
        // Events share one time order over the whole list, whatever their targets.
        float previous = -1;
        for (std::size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const json& ej = (*it)[i];
            const std::string where = "events[" + std::to_string(i) + "].";
            if (!ej.is_object()) {
                r.Problem(where, "expected an object");
                continue;
            }
            r.OnlyKeys(ej, where, {"time", "target", "component", "operation", "argument"});
            TimelineEvent ev;
            ev.time = r.Time(ej, where);
            if (ev.time < previous) r.Problem(where + "time", "events must be in time order");
            previous = ev.time;
            last = std::max(last, ev.time);
            ev.target = r.String(ej, "target", where, false);
            ev.component = r.String(ej, "component", where, false);
            ev.operation = r.String(ej, "operation", where, true);
            // Without an "argument" field, ev.argument keeps its default value.
            if (auto a = ej.find("argument"); a != ej.end() && !ParseArgument(*a, ev.argument))
                r.Problem(where + "argument", "expected a number, text or true/false");
            // The operation and its argument can be checked only when the event names a component,
            // since the type supplies the list of operations. Other events pass without this
            // check.
            if (!ev.component.empty()) {
                const TypeInfo* type = TypeRegistry::Find(ev.component);
                if (!type || type->Category() != TypeCategory::Component) {
                    r.Problem(where + "component", "unknown component type '" + ev.component + "'");
                } else if (!ev.operation.empty()) {
                    const OperationInfo* op = type->FindOperation(ev.operation);
                    if (!op)
                        r.Problem(where + "operation",
                                  type->Name() + " has no operation '" + ev.operation + "'");
                    else if (!ArgumentFits(op->argKind, ev.argument))
                        r.Problem(where + "argument",
                                  "does not fit " + type->Name() + "." + op->name);
                }
            }
            t.events.push_back(std::move(ev));
        }
    }
    t.length = last;
    // An explicit length may extend the timeline but not cut it. With the last event at 4, a
    // length of 6 leaves two seconds at the end, 3 is a problem, and no length gives 4.
    if (auto it = j.find("length"); it != j.end()) {
        if (!it->is_number() || !(it->get<float>() >= 0))
            r.Problem("length", "expected a length in seconds, 0 or more");
        else if (it->get<float>() < last)
            r.Problem("length", "shorter than the last key or event");
        else
            t.length = it->get<float>();
    }
    // On failure out keeps what it held before the call.
    if (r.ok) out = std::move(t);
    return r.ok;
}

}  // namespace engine
