#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The app's key-value preferences: int and string values by key, kept in memory and written whole
/// and atomically to one JSON file in the data folder by Save(). The file is read on first use
/// (and again after Paths::SetRoot moved the data folder). A missing or unreadable file starts an
/// empty store with one log line; an unreadable one is kept beside as "settings.json.unreadable"
/// (".2", ".3", ... when earlier copies are there; none is replaced).
/// Main thread only.
class Settings {
  public:
    /// The int under `key`, or `defaultValue` when there is none or it holds a string.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores an int under `key`, replacing any value of either kind.
    static void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when there is none or it holds an int.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores a string under `key`, replacing any value of either kind.
    static void SetString(std::string_view key, std::string_view value);
    /// Whether a value of either kind is stored under `key`.
    static bool HasKey(std::string_view key);
    /// Removes the value under `key`, if any.
    static void DeleteKey(std::string_view key);
    /// Removes every value.
    static void DeleteAll();
    /// Writes the store to its file if anything changed since the last write (flush). Returns false
    /// (and logs the reason) when the file could not be written; the values stay in memory.
    static bool Save();
    /// As Save, on the store's background writer (StoreWriter): the values are copied now, in
    /// order with the other writes queued. `done` runs on the main thread with the outcome (false
    /// when nothing could be written: the values are then unsaved again and the next save retries).
    static void SaveInBackground(std::function<void(bool saved)> done = {});
    /// Forgets unsaved changes and reads the file again.
    static void Reload();
    /// Path of the settings file.
    static std::filesystem::path FilePath();
};

}  // namespace engine
