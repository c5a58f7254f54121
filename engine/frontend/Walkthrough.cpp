/*
 * Turns walkthrough JSON into a checked list of steps. Read and Parse differ only in where the
 * document comes from; both pass it to FromJson, which runs a Reader over it from the top-level
 * keys down to the single values of each step. Problems are gathered in the caller's list instead
 * of stopping at the first, so an author sees many at once, but a single one makes the whole
 * result nullopt. A content check registered during static initialisation sends the files in
 * walkthroughs/ down the same path and then looks up the scene each one names.
 */
#include "engine/frontend/Walkthrough.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/content/ContentChecker.h"
#include "engine/content/JsonFile.h"
#include "engine/core/SceneManager.h"
#include "engine/frontend/WalkthroughReadings.h"
#include "engine/reflect/FieldReader.h"

namespace engine {

namespace {

using json = nlohmann::json;
using StepKind = Walkthrough::StepKind;

constexpr int kMaxScreenSide = 16384;
constexpr int kMaxFrames = 100000;
constexpr double kMaxSeconds = 3600;

// One action a step can carry. Unused slots of `extra` are null pointers, so they must be tested
// before they are compared with a key.
struct KindName {
    const char* name;
    StepKind kind;
    // Keys the step may carry besides its own and "note".
    std::array<const char*, 2> extra;
};

// ReadStep finds a step's action through this table and KindList quotes it in errors. A new action
// needs a row here and a case in ReadStep's switch; with the row alone its key is accepted but its
// value is never read.
constexpr KindName kKinds[] = {
    {"tap", StepKind::Tap, {}},
    {"press", StepKind::Press, {}},
    {"drag", StepKind::Drag, {"to", "frames"}},
    {"move", StepKind::Move, {"frames"}},
    {"release", StepKind::Release, {}},
    {"select", StepKind::Select, {}},
    {"swipe", StepKind::Swipe, {}},
    {"click", StepKind::Click, {}},
    {"key", StepKind::Key, {}},
    {"wait", StepKind::Wait, {}},
    {"until", StepKind::Until, {"timeout"}},
    {"expect", StepKind::Expect, {}},
    {"seed", StepKind::Seed, {}},
};

std::string KindList() {
    std::string out;
    for (const KindName& k : kKinds) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

// The step on one line with its action first, as an author reads it.
std::string OneLine(const json& step, const std::string& action) {
    // Plain json sorts its keys by name, while ordered_json keeps the order of insertion.
    // {"frames": 5, "move": [1, 2]} therefore comes out as {"move":[1,2],"frames":5}.
    nlohmann::ordered_json out;
    out[action] = step.at(action);
    for (const auto& [key, value] : step.items())
        if (key != action) out[key] = value;
    return out.dump();
}

// Reads one document and remembers in `ok` whether anything was wrong with it. It holds a
// reference to the caller's problem list, so it must not outlive that list.
class Reader {
  public:
    Reader(std::string label, std::vector<ContentProblem>& problems)
        : label(std::move(label)), problems(problems) {}

    // Nothing sets `ok` back to true, so one call rejects the document however well the rest
    // reads. Use a new Reader for each document.
    void Problem(const std::string& field, const std::string& message) {
        problems.push_back({label, 0, "", field, message});
        ok = false;
    }

    // Leaves `point` untouched on failure. The type tests come first because get<double> throws on
    // a value that is not a number.
    bool ReadPoint(const json& value, const std::string& field, Vec2& point) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
            !value[1].is_number() || !std::isfinite(value[0].get<double>()) ||
            !std::isfinite(value[1].get<double>())) {
            Problem(field, "must be a world position [x, y], not " + FieldReader::Describe(value));
            return false;
        }
        point = {value[0].get<float>(), value[1].get<float>()};
        return true;
    }

    // The range is tested in 64 bits before narrowing to int, so 4294967297 is refused instead of
    // wrapping round to 1. A number written as 5.0 counts as a float and is refused too. On
    // failure `frames` keeps its value, which lets callers set a default first.
    bool ReadFrames(const json& value, const std::string& field, int& frames) {
        if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
            value.get<std::int64_t>() > kMaxFrames) {
            Problem(field,
                    "must be a whole number of frames from 1 to " + std::to_string(kMaxFrames));
            return false;
        }
        frames = value.get<int>();
        return true;
    }

    // `zeroOk` separates the two uses: a wait may last 0 seconds, but the timeout of an "until"
    // must be above 0. `seconds` is only written on success.
    bool ReadSeconds(const json& value, const std::string& field, double& seconds, bool zeroOk) {
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
            (!zeroOk && value.get<double>() == 0) || value.get<double>() > kMaxSeconds) {
            Problem(field, std::string("must be a number of seconds ") +
                               (zeroOk ? "from 0" : "above 0") + " to " +
                               std::to_string(static_cast<int>(kMaxSeconds)));
            return false;
        }
        seconds = value.get<double>();
        return true;
    }

    // `what` completes the error message, as in "must be an item id". Refusing empty texts lets an
    // empty `scene` mean that the walkthrough names none.
    bool ReadText(const json& value, const std::string& field, std::string& text,
                  const char* what) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Problem(field, std::string("must be ") + what + " (a non-empty text), not " +
                               FieldReader::Describe(value));
            return false;
        }
        text = value.get<std::string>();
        return true;
    }

    // The registered reading, not the JSON, decides which type a value must have. A bad entry is
    // reported and skipped so that the others are still checked. Entries land in `out` sorted by
    // key, because json objects iterate in that order, not in the order written.
    void ReadExpectations(const json& value, const std::string& field,
                          std::vector<Walkthrough::Expectation>& out) {
        if (!value.is_object() || value.empty()) {
            Problem(field,
                    "must be an object of expectations such as {\"room\": \"Hall\"}, "
                    "not " +
                        FieldReader::Describe(value));
            return;
        }
        for (const auto& [key, expected] : value.items()) {
            // Nested names build up a path to the value: "room" under the "expect" of the third
            // step is reported as "step 3.expect.room".
            const std::string at = field + "." + key;
            const WalkthroughReadings::Entry* entry = WalkthroughReadings::Find(key);
            if (!entry) {
                std::string known;
                for (const std::string& k : WalkthroughReadings::Keys())
                    known += (known.empty() ? "" : ", ") + k;
                Problem(at, "unknown expectation (known: " + known + ")");
                continue;
            }
            WalkthroughValue v;
            v.kind = entry->kind;
            bool fits = false;
            switch (entry->kind) {
                case WalkthroughValue::Kind::Text:
                    fits = expected.is_string();
                    if (fits) v.text = expected.get<std::string>();
                    break;
                case WalkthroughValue::Kind::Number:
                    // Whole numbers only: 3 fits, 3.0 does not.
                    fits = expected.is_number_integer();
                    if (fits) v.number = expected.get<std::int64_t>();
                    break;
                case WalkthroughValue::Kind::TextList:
                    fits = expected.is_array();
                    // The loop also runs when `expected` is no array, since iterating a plain
                    // value visits the value itself once. `fits` is already false then, so nothing
                    // is stored. In an array, the first item that is not a string stops further
                    // collecting, and the partial list is dropped below. An empty array fits and
                    // expects an empty list.
                    for (const json& item : expected) {
                        if (!item.is_string()) fits = false;
                        if (fits) v.list.push_back(item.get<std::string>());
                    }
                    break;
            }
            if (!fits) {
                Problem(at, std::string("must be ") + WalkthroughValue::Describe(entry->kind) +
                                ", not " + FieldReader::Describe(expected));
                continue;
            }
            out.push_back({key, std::move(v)});
        }
    }

    // `index` counts from 1 and appears in messages. A step that is no object, or has no action or
    // two, is reported and not added, as there is no single action to read it by. Other mistakes
    // still add the half-read step, which does no harm because FromJson discards the walkthrough
    // once `ok` is false.
    void ReadStep(const json& value, int index, std::vector<Walkthrough::Step>& steps) {
        const std::string field = "step " + std::to_string(index);
        if (!value.is_object()) {
            Problem(field, "must be an object such as {\"tap\": \"Rooms/Hall/Key\"}, not " +
                               FieldReader::Describe(value));
            return;
        }
        const KindName* kind = nullptr;
        // Goes through the whole table even after a match, because that is how a second action in
        // the same step is noticed.
        for (const KindName& k : kKinds) {
            if (!value.contains(k.name)) continue;
            if (kind) {
                Problem(field, std::string("has two actions, '") + kind->name + "' and '" + k.name +
                                   "'; one step does one thing");
                return;
            }
            kind = &k;
        }
        if (!kind) {
            Problem(field, "names no action (one of " + KindList() + ")");
            return;
        }
        // Catches misspelt keys and keys that belong to another action: {"wait": 2, "timeout": 5}
        // is refused at "timeout", which only "until" takes.
        for (const auto& [key, unused] : value.items()) {
            (void)unused;
            bool known = key == kind->name || key == "note";
            for (const char* e : kind->extra) known = known || (e && key == e);
            if (!known)
                Problem(field + "." + key,
                        std::string("is not a key of a '") + kind->name + "' step");
        }
        Walkthrough::Step step;
        step.kind = kind->kind;
        step.json = OneLine(value, kind->name);
        const json& main = value.at(kind->name);
        const std::string at = field + "." + kind->name;
        switch (kind->kind) {
            case StepKind::Tap:
            case StepKind::Press:
            case StepKind::Click:
                ReadText(main, at, step.target, "an object path");
                break;
            case StepKind::Drag:
                ReadText(main, at, step.target, "an object path");
                if (!value.contains("to"))
                    Problem(field, "a drag needs \"to\": the world position it ends at");
                else
                    ReadPoint(value["to"], field + ".to", step.to);
                // The default goes in first; a "frames" key then replaces it if it reads well.
                step.frames = Walkthrough::kDefaultDragFrames;
                if (value.contains("frames"))
                    ReadFrames(value["frames"], field + ".frames", step.frames);
                break;
            case StepKind::Move:
                ReadPoint(main, at, step.to);
                step.frames = Walkthrough::kDefaultMoveFrames;
                if (value.contains("frames"))
                    ReadFrames(value["frames"], field + ".frames", step.frames);
                break;
            case StepKind::Release:
                // A release has nothing to say beyond its name, but JSON needs a value for the
                // key. Only the boolean passes; 1 and "true" do not compare equal to it.
                if (main != json(true)) Problem(at, "must be true");
                break;
            case StepKind::Select:
                ReadText(main, at, step.target, "an item id");
                break;
            case StepKind::Swipe: {
                static const std::pair<const char*, Walkthrough::Direction> kDirections[] = {
                    {"Left", Walkthrough::Direction::Left},
                    {"Right", Walkthrough::Direction::Right},
                    {"Up", Walkthrough::Direction::Up},
                    {"Down", Walkthrough::Direction::Down}};
                bool found = false;
                // The match is case-sensitive, so "left" is refused here although it is a valid
                // name for a "key" step.
                for (const auto& [name, direction] : kDirections)
                    if (main == json(name)) {
                        step.direction = direction;
                        found = true;
                    }
                if (!found) Problem(at, "must be \"Left\", \"Right\", \"Up\" or \"Down\"");
                break;
            }
            case StepKind::Key:
                // KeyNamed answers None for a name it does not know, and the test below refuses
                // None. A value that is not a string leaves `key` as it was, so Step has to start
                // with None for that case to be refused as well.
                if (main.is_string()) step.key = Walkthrough::KeyNamed(main.get<std::string>());
                if (step.key == KeyCode::None)
                    Problem(at,
                            "must name a key: \"back\", \"return\", \"space\", \"tab\", "
                            "\"backspace\", \"left\", \"right\", \"up\", \"down\", a letter "
                            "or a digit");
                break;
            case StepKind::Wait:
                ReadSeconds(main, at, step.seconds, true);
                break;
            case StepKind::Until:
                ReadExpectations(main, at, step.expectations);
                step.seconds = Walkthrough::kDefaultUntilTimeout;
                if (value.contains("timeout"))
                    ReadSeconds(value["timeout"], field + ".timeout", step.seconds, false);
                break;
            case StepKind::Expect:
                ReadExpectations(main, at, step.expectations);
                break;
            case StepKind::Seed:
                if (!main.is_number_integer() || main.get<std::int64_t>() < 0)
                    Problem(at, "must be a whole number from 0");
                else
                    step.seed = main.get<std::uint64_t>();
                break;
        }
        // The note is only checked, not stored in a field of its own; its text stays visible in
        // `step.json`.
        if (value.contains("note") && !value["note"].is_string())
            Problem(field + ".note", "must be a text");
        steps.push_back(std::move(step));
    }

    // Unknown top-level keys are problems, so a typo such as "sceen" is reported instead of being
    // silently ignored. All keys but "steps" are optional and leave the defaults of `out` in place
    // when absent.
    void ReadFile(const json& doc, Walkthrough& out) {
        if (!doc.is_object()) {
            Problem("",
                    "a walkthrough is an object with \"steps\", not " + FieldReader::Describe(doc));
            return;
        }
        for (const auto& [key, value] : doc.items()) {
            if (key == "scene") {
                ReadText(value, "scene", out.scene, "a scene name");
            } else if (key == "screen") {
                // Both sides are compared as 64-bit values before being read as int, and the size
                // is stored as a pair or not at all.
                if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
                    !value[1].is_number_integer() || value[0].get<std::int64_t>() < 1 ||
                    value[1].get<std::int64_t>() < 1 ||
                    value[0].get<std::int64_t>() > kMaxScreenSide ||
                    value[1].get<std::int64_t>() > kMaxScreenSide) {
                    Problem("screen", "must be [width, height] in whole pixels from 1 to " +
                                          std::to_string(kMaxScreenSide));
                } else {
                    out.screenWidth = value[0].get<int>();
                    out.screenHeight = value[1].get<int>();
                }
            } else if (key == "fresh") {
                if (!value.is_boolean())
                    Problem("fresh", "must be true or false");
                else
                    out.fresh = value.get<bool>();
            } else if (key == "steps") {
                if (!value.is_array() || value.empty()) {
                    Problem("steps", "must be a non-empty list of steps");
                    continue;
                }
                int index = 0;
                for (const json& step : value) ReadStep(step, ++index, out.steps);
            } else if (key != "note") {
                Problem(key, "is not a key of a walkthrough (scene, screen, fresh, steps, note)");
            }
        }
        // The loop sees only keys that are present, so a missing list needs its own test. An empty
        // list was already refused above.
        if (!doc.contains("steps")) Problem("steps", "is missing: a walkthrough needs steps");
    }

    bool ok = true;

  private:
    std::string label;
    std::vector<ContentProblem>& problems;
};

// Success is judged by `reader.ok` and not by whether `problems` is empty, because the list may
// already hold entries from other files: CheckWalkthroughs passes the same one for each file.
// Without a document the result is nullopt and nothing is added here.
std::optional<Walkthrough> FromJson(const std::optional<json>& doc, const std::string& label,
                                    std::vector<ContentProblem>& problems) {
    if (!doc) return std::nullopt;
    Walkthrough out;
    out.file = label;
    Reader reader(label, problems);
    reader.ReadFile(*doc, out);
    if (!reader.ok) return std::nullopt;
    return out;
}

// keyhole-check reads every walkthroughs/*.json as the game would, and looks for its scene.
void CheckWalkthroughs(const ContentCheckContext& c, std::vector<ContentProblem>& problems) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = c.contentDir / "walkthroughs";
    // Content without a walkthroughs folder passes the check. The error_code overload makes a
    // failed lookup count as no folder instead of throwing.
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json" &&
            !e.path().filename().string().starts_with("."))
            files.push_back(e.path());
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string label = "walkthroughs/" + file.filename().string();
        auto walkthrough = Walkthrough::Read(file, label, problems);
        // A file that failed to read has its problems listed already, and one that names no scene
        // leaves nothing to look up.
        if (!walkthrough || walkthrough->scene.empty()) continue;
        const auto& names = c.sceneNames;
        const auto builders = SceneManager::BuilderNames();
        // A scene may come from a content file or from a builder registered in code, so it is only
        // reported when both lists lack it.
        if (std::find(names.begin(), names.end(), walkthrough->scene) == names.end() &&
            std::find(builders.begin(), builders.end(), walkthrough->scene) == builders.end())
            problems.push_back(
                {label, 0, "", "scene", "no scene '" + walkthrough->scene + "' in scenes/"});
    }
}

// The constant's value is not used; its initialiser does the registering, so removing it would
// drop the check.
const bool kCheckRegistered = ContentChecker::Register("walkthroughs", CheckWalkthroughs);

}  // namespace

// `label`, not `path`, is what problems show and what ends up in the result's `file`.
std::optional<Walkthrough> Walkthrough::Read(const std::filesystem::path& path,
                                             const std::string& label,
                                             std::vector<ContentProblem>& problems) {
    return FromJson(JsonFile::Read(path, label, problems), label, problems);
}

std::optional<Walkthrough> Walkthrough::Parse(std::string_view text, const std::string& label,
                                              std::vector<ContentProblem>& problems) {
    return FromJson(JsonFile::Parse(text, label, problems), label, problems);
}

// Names from the table must match exactly in lower case, and "back" and "escape" give the same
// key. A single letter works in either case: 'Q' becomes 81 - 65 + 97 = 113, which is 'q'. The
// casts rely on KeyCode using the character code for lower-case letters and digits. Everything
// else, including an empty name, gives None.
KeyCode Walkthrough::KeyNamed(std::string_view name) {
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"back", KeyCode::Escape}, {"escape", KeyCode::Escape}, {"return", KeyCode::Return},
        {"space", KeyCode::Space}, {"tab", KeyCode::Tab},       {"backspace", KeyCode::Backspace},
        {"left", KeyCode::Left},   {"right", KeyCode::Right},   {"up", KeyCode::Up},
        {"down", KeyCode::Down}};
    for (const auto& [n, key] : kNames)
        if (name == n) return key;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c - 'A' + 'a');
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    return KeyCode::None;
}

}  // namespace engine
