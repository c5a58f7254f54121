/*
 * Keeps the process-wide table of expectation keys and the two optional hooks through which
 * walkthroughs read the game. Registration fills them; the runner then looks a key up with Find
 * and calls its reading, where an empty result means the expectation holds. Each store is a static
 * inside a function, built on first use, so a static initialiser in another source file can
 * register without depending on initialisation order.
 */
#include "engine/frontend/WalkthroughReadings.h"

#include <algorithm>
#include <utility>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

// Goes through Json() so that a failure shows the found text in the same form as the expected one.
std::string Quoted(const std::string& text) {
    return WalkthroughValue{WalkthroughValue::Kind::Text, text, 0, {}}.Json();
}

std::vector<WalkthroughReadings::Entry> BuiltIn() {
    using Kind = WalkthroughValue::Kind;
    std::vector<WalkthroughReadings::Entry> entries;
    entries.push_back({"scene", Kind::Text, [](const WalkthroughValue& expected, const auto&) {
                           const std::string scene = SceneManager::ActiveSceneName();
                           return scene == expected.text ? std::string()
                                                         : "scene is " + Quoted(scene);
                       }});
    entries.push_back(
        {"log", Kind::Text,
         [](const WalkthroughValue& expected, const WalkthroughReadings::Context& context) {
             // The runner's own lines name the steps, expected texts included.
             if (context.log)
                 for (const std::string& line : context.log->Texts())
                     if (!line.starts_with("walkthrough: ") &&
                         line.find(expected.text) != std::string::npos)
                         return std::string();
             // A context without a log ends here too, as an ordinary mismatch.
             return "no log line contains " + Quoted(expected.text);
         }});
    return entries;
}

std::vector<WalkthroughReadings::Entry>& Entries() {
    static std::vector<WalkthroughReadings::Entry> entries = BuiltIn();
    return entries;
}

WalkthroughReadings::SlotFinder& Finder() {
    // Empty until set; a select step fails while it is.
    static WalkthroughReadings::SlotFinder finder;
    return finder;
}

WalkthroughReadings::SaveProbe& Probe() {
    // While this is empty, HoldsSave judges by whether the folder has any entries.
    static WalkthroughReadings::SaveProbe probe;
    return probe;
}

}  // namespace

bool WalkthroughReadings::Add(std::string key, WalkthroughValue::Kind kind, Reading reading) {
    auto& entries = Entries();
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    // Replacing in place keeps keys unique and leaves their order in Keys() unchanged.
    if (it != entries.end())
        *it = {std::move(key), kind, std::move(reading)};
    else
        entries.push_back({std::move(key), kind, std::move(reading)});
    return true;
}

void WalkthroughReadings::Remove(const std::string& key) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.key == key; });
}

// The pointer goes into the vector, so a later Add or Remove can leave it dangling.
const WalkthroughReadings::Entry* WalkthroughReadings::Find(const std::string& key) {
    for (const Entry& e : Entries())
        if (e.key == key) return &e;
    return nullptr;
}

std::vector<std::string> WalkthroughReadings::Keys() {
    std::vector<std::string> keys;
    for (const Entry& e : Entries()) keys.push_back(e.key);
    return keys;
}

bool WalkthroughReadings::SetSlotFinder(SlotFinder finder) {
    Finder() = std::move(finder);
    return true;
}

const WalkthroughReadings::SlotFinder& WalkthroughReadings::GetSlotFinder() {
    return Finder();
}

bool WalkthroughReadings::SetSaveProbe(SaveProbe probe) {
    Probe() = std::move(probe);
    return true;
}

const WalkthroughReadings::SaveProbe& WalkthroughReadings::GetSaveProbe() {
    return Probe();
}

}  // namespace engine
