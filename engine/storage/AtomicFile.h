#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Failures the atomic writer can be told to fake, so tests can show that a failed replace keeps
/// the previous contents.
enum class AtomicFileFault {
    None,
    /// Writing the temp file fails half-way with an I/O error (EIO).
    WriteFails,
    /// Syncing the written temp file fails (EIO).
    SyncFails,
    /// Closing the synced temp file fails (EIO).
    CloseFails,
    /// The temp file is written and synced, then the write fails instead of renaming it.
    FailBeforeRename,
    /// The rename lands, then syncing the folder fails (EIO): the new contents are in place but
    /// may not survive a power cut, so the write still reports the failure.
    FolderSyncFails,
    /// The device fills up half-way through writing the temp file (ENOSPC).
    DiskFull,
};

/// Whole-file replacement that a crash cannot tear: the bytes go to a new temp file in the same
/// folder, which is synced, renamed over the target, and then the folder is synced. A failure at
/// any step removes the temp file and leaves the old contents in place. No step follows a symlink:
/// one in place of the target is replaced, not written through.
class AtomicFile {
  public:
    /// Replaces `path` with `bytes` (file mode `mode` for a new file). Returns true on success;
    /// otherwise false with the failing step and the system's error text in `error`.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error,
                      unsigned mode = 0600);

    /// Removes the temp files that writes killed half-way left in `folder` (".NAME.tmp-XXXXXX");
    /// returns how many. Only safe while no other process writes there.
    static int RemoveStaleTemps(const std::filesystem::path& folder);

    /// Makes the next `count` writes fail with `fault` (tests only). None clears it.
    static void InjectFault(AtomicFileFault fault, int count = 1);
    /// Number of injected failures still to come.
    static int PendingFaults();
};

}  // namespace engine
