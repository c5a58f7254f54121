/*
 * Keeps int and string preferences in one in-memory JSON object that is read lazily and written
 * back whole. Getters and setters go through Loaded(), which reads the file on first use or when
 * the settings path has changed. Setters only mark the store dirty. Save writes it at once, while
 * SaveInBackground hands a finished copy of the text to StoreWriter. All state sits in one static
 * Store without a lock, so calls must stay on one thread.
 */
#include "engine/storage/Settings.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileRename.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoreWriter.h"

namespace engine {
namespace {

// The file the values came from is remembered because saves go back to that path and Loaded()
// compares it with the current one. `dirty` means the values hold something that no successful or
// queued write covers.
struct Store {
    std::filesystem::path loadedFrom;
    nlohmann::json values = nlohmann::json::object();
    bool loaded = false;
    bool dirty = false;
};

Store& State() {
    static Store store;
    return store;
}

// Renames `path` to the first free "NAME.unreadable", "NAME.unreadable.2", ... beside it, never
// over an earlier copy. "" and the new file name in `kept`, or the reason it could not be kept.
std::string SetAside(const std::filesystem::path& path, std::string& kept) {
    // With "settings.json.unreadable" and "settings.json.unreadable.2" present, n = 1 and n = 2
    // both give EEXIST and n = 3 takes ".3". Any other error ends the search at once, since
    // another name would not cure it. The limit keeps the loop finite.
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::filesystem::path aside = path;
        aside += ".unreadable";
        if (n > 1) aside += "." + std::to_string(n);
        const int err = FileRename::WithoutReplacing(path, aside);
        if (err == 0) {
            kept = aside.filename().string();
            return {};
        }
        if (err != EEXIST) return std::strerror(err);
    }
    return std::to_string(kMaxCopies) + " damaged copies are kept already";
}

// The store is reset and marked loaded before the file is touched, so every early exit leaves a
// valid empty object. A bad file is therefore read once, not again at each access.
void LoadFrom(Store& store, const std::filesystem::path& path) {
    store.loadedFrom = path;
    store.values = nlohmann::json::object();
    store.loaded = true;
    store.dirty = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Info("Settings: no settings file yet at " + path.string() + ", starting empty");
        return;
    }
    std::string problem;
    // Malformed text, empty text included, makes the parser throw, and the catch turns that into
    // `problem`. Values are copied only after the whole document has parsed.
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problem = "cannot open the file";
        } else {
            std::stringstream read;
            read << in.rdbuf();
            const std::string text = read.str();
            // The parser takes a NUL byte for the end and would ignore what follows it.
            const std::size_t nul = text.find('\0');
            // With a NUL present nothing is parsed and `doc` stays null. The NUL test must come
            // before the object test, or the log would blame the document's type instead of naming
            // the byte.
            nlohmann::json doc =
                nul == std::string::npos ? nlohmann::json::parse(text) : nlohmann::json();
            if (nul != std::string::npos) {
                problem = "a NUL byte at byte " + std::to_string(nul);
            } else if (!doc.is_object()) {
                problem = "the document is not an object";
            } else {
                for (auto& [key, value] : doc.items()) {
                    // Only the two kinds the store offers; anything else is dropped.
                    if (value.is_number_integer() || value.is_string()) store.values[key] = value;
                }
                // Leaves before the set-aside step below, which is reached only with a `problem`.
                return;
            }
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Keep the unreadable file for inspection rather than overwriting it at the next save.
    std::string kept;
    const std::string error = SetAside(path, kept);
    if (error.empty())
        Log::Warning("Settings: cannot read " + path.string() + " (" + problem +
                     "), starting empty; the old file is kept as " + kept);
    else
        Log::Warning("Settings: cannot read " + path.string() + " (" + problem +
                     "), starting empty; the old file could not be kept (" + error +
                     ") and the next save replaces it");
}

// A change of FilePath() makes the next access read the new file, and the values held for the old
// path are replaced. Callers take the reference afresh on each call for that reason.
Store& Loaded() {
    Store& store = State();
    const std::filesystem::path path = Settings::FilePath();
    if (!store.loaded || store.loadedFrom != path) LoadFrom(store, path);
    return store;
}

std::string Key(std::string_view key) {
    return std::string(key);
}

// The `replace` handler swaps invalid UTF-8 for the replacement character. With the default
// handler, a string holding such bytes would make dump throw during a save.
std::string Document(const Store& store) {
    return store.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

std::filesystem::path Settings::FilePath() {
    return Paths::DataDir() / "settings.json";
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json& values = Loaded().values;
    auto it = values.find(Key(key));
    // The type is checked before get, so a string or a fractional number gives the default instead
    // of a conversion.
    if (it == values.end() || !it->is_number_integer()) return defaultValue;
    return it->get<int>();
}

void Settings::SetInt(std::string_view key, int value) {
    Store& store = Loaded();
    store.values[Key(key)] = value;
    store.dirty = true;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json& values = Loaded().values;
    auto it = values.find(Key(key));
    if (it == values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void Settings::SetString(std::string_view key, std::string_view value) {
    Store& store = Loaded();
    store.values[Key(key)] = std::string(value);
    store.dirty = true;
}

bool Settings::HasKey(std::string_view key) {
    return Loaded().values.contains(Key(key));
}

void Settings::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    // erase returns how many entries went, so deleting an absent key does not cause a write.
    if (store.values.erase(Key(key)) > 0) store.dirty = true;
}

void Settings::DeleteAll() {
    Store& store = Loaded();
    if (!store.values.empty()) store.dirty = true;
    store.values = nlohmann::json::object();
}

// The flush comes before the dirty check because it also runs the callbacks of finished background
// saves. A failed one sets `dirty` again, and this call then retries it.
bool Settings::Save() {
    // Writes queued before these changes land first.
    if (StoreWriter::Pending() > 0) StoreWriter::Flush();
    // Asks State() and not Loaded(), which would read the file just to find nothing to save.
    if (!State().loaded) return true;  // never used: nothing to write
    Store& store = Loaded();
    if (!store.dirty) return true;
    std::string error;
    // `dirty` is cleared only after this succeeds, so a failed save is tried again by the next
    // one. Mode 0600 lets only the file's owner read or write it.
    if (!AtomicFile::Write(store.loadedFrom, Document(store), error, 0600)) {
        Log::Error("Settings: cannot save " + store.loadedFrom.string() + ": " + error);
        return false;
    }
    store.dirty = false;
    return true;
}

// With nothing unsaved, `done` is called with true before this returns, so callers must be ready
// for it to run inside the call.
void Settings::SaveInBackground(std::function<void(bool saved)> done) {
    auto tell = [done = std::move(done)](bool saved) {
        if (done) done(saved);
    };
    if (!State().loaded || !Loaded().dirty) {
        tell(true);
        return;
    }
    Store& store = Loaded();
    // Cleared when the write is queued, not when it lands, so later changes are noticed. SetInt,
    // SaveInBackground, SetInt leaves `dirty` true, and the next save writes the second value too.
    store.dirty = false;
    const std::filesystem::path path = store.loadedFrom;
    // The job owns its path and the finished text, built here on the calling thread, so the
    // writer's thread never touches the Store.
    StoreWriter::Queue(
        path,
        [path, text = Document(store)] {
            StoreResult result;
            result.success = AtomicFile::Write(path, text, result.error, 0600);
            return result;
        },
        [path, tell = std::move(tell)](const StoreResult& result) {
            if (!result.success) {
                Log::Error("Settings: cannot save " + path.string() + ": " + result.error);
                // Still what the file lacks, unless the store has moved to another file since.
                if (State().loaded && State().loadedFrom == path) State().dirty = true;
            }
            tell(result.success);
        });
}

// Queued saves are waited for first so that the read sees them. Their callbacks also run before
// LoadFrom resets `dirty`.
void Settings::Reload() {
    if (StoreWriter::Pending() > 0) StoreWriter::Flush();
    LoadFrom(State(), FilePath());
}

}  // namespace engine
