#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/frontend/WalkthroughValue.h"

namespace engine {

class LogCapture;
class Object;

/// What walkthroughs can read of the game, filled by the layers that know it. The engine adds
/// "scene" (the active scene's name) and "log" (a line containing the text was written since the
/// walkthrough began); game code adds its own keys and finders at start-up, one line each, e.g.
///   static const bool added = engine::WalkthroughReadings::Add("coins", Kind::Number, Fn);
/// Process-wide; main thread only.
class WalkthroughReadings {
  public:
    /// What a reading may look at besides the game itself.
    struct Context {
        /// Every log line written since the walkthrough began.
        const LogCapture* log = nullptr;
    };
    /// Compares the game with `expected`: "" when it holds, else what differs, in words
    /// ("room is \"Hall\"").
    using Reading = std::function<std::string(const WalkthroughValue& expected, const Context&)>;
    /// The inventory slot (a UI element) holding the item `itemId`, or nullptr with the reason in
    /// `why`.
    using SlotFinder = std::function<Object*(const std::string& itemId, std::string& why)>;
    /// True when the current data folder holds a saved game.
    using SaveProbe = std::function<bool()>;

    struct Entry {
        std::string key;
        WalkthroughValue::Kind kind = WalkthroughValue::Kind::Text;
        Reading reading;
    };

    /// Adds (or replaces) an expectation key; true, so it can initialise a static.
    static bool Add(std::string key, WalkthroughValue::Kind kind, Reading reading);
    /// Removes an expectation key (tests that added their own).
    static void Remove(const std::string& key);
    /// The entry for `key`, or nullptr.
    static const Entry* Find(const std::string& key);
    /// Every key, in the order added.
    static std::vector<std::string> Keys();

    /// Sets how `select` finds an item's slot; true, so it can initialise a static.
    static bool SetSlotFinder(SlotFinder finder);
    static const SlotFinder& GetSlotFinder();
    /// Sets how a `fresh` walkthrough tells that a data folder holds a save; true, so it can
    /// initialise a static. Without one, any file in the folder counts as a save.
    static bool SetSaveProbe(SaveProbe probe);
    static const SaveProbe& GetSaveProbe();
};

}  // namespace engine
