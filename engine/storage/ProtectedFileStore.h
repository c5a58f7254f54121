#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainThread.h"

namespace engine {

/// Outcome of a protected-file operation: a success flag and, on failure, a readable error text.
struct StoreResult {
    bool success = false;
    std::string error;
};

/// Outcome of a protected-file read; `bytes` holds the plain contents on success.
struct StoreReadResult {
    bool success = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

/// One file of the encrypted file store, named by a plain file name inside the persistent folder.
/// Contents are sealed with XChaCha20-Poly1305 under a random per-install key kept in the data
/// folder (mode 0600, created on first use). The file name is bound into the seal, so a file copied
/// or renamed from another name does not read. Writes replace the file atomically. Reads, direct
/// writes, deletes and Exists first wait for the writes queued on the background writer
/// (StoreWriter), so they see and keep the order the changes were asked for.
class ProtectedFileStore {
  public:
    /// A handle for `fileName` (a plain name: no folders, not "." or "..").
    explicit ProtectedFileStore(std::string fileName);

    /// Reads and opens the whole file. A missing, empty, truncated, tampered or foreign file, or
    /// one sealed under another key or name, is a failure with an error text.
    StoreReadResult ReadAllBytes() const;
    /// Seals `bytes` and replaces the file with them; on failure the old contents stay.
    StoreResult WriteAllBytes(std::string_view bytes) const;
    StoreResult WriteAllBytes(const std::vector<std::uint8_t>& bytes) const;
    /// As WriteAllBytes, on the background writer: the caller pays only for the copy of `bytes`.
    /// The file's and the key's paths are taken now. `done` runs on the main thread with the
    /// outcome unless `owner` has gone. Main thread only.
    void WriteInBackground(std::string bytes, LifeToken owner,
                           std::function<void(const StoreResult&)> done) const;
    /// Whether the file exists (readable or not).
    bool Exists() const;
    /// Removes the file; removing a missing file succeeds.
    StoreResult Delete() const;
    /// Full path of the file on disk (for logs); no folder is created for it.
    std::filesystem::path FullPath() const;
    const std::string& FileName() const { return fileName; }

    /// Path of the per-install key file.
    static std::filesystem::path KeyPath();
    /// Removes the half-made key files a killed first write left; returns how many.
    static int RemoveStaleKeyTemps();

  private:
    std::string fileName;
};

}  // namespace engine
