#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// One game process per data folder: an exclusive lock on the root's "keyhole.lock", held until
/// the lock is released or the process ends (a killed process leaves no stale lock behind).
class DataFolderLock {
  public:
    enum class Status {
        /// This process holds the folder.
        Held,
        /// Another process holds it.
        InUse,
        /// The folder or its lock file cannot be created or written.
        Unwritable,
    };

    explicit DataFolderLock(std::filesystem::path root);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock without waiting; `message` says why not. The lock file is never opened
    /// through a symlink.
    Status Acquire(std::string& message);
    bool Held() const { return fd >= 0; }
    void Release();

    /// Takes the lock on Paths::Root() for the rest of the run. Held: the temp files a killed run
    /// left are removed. In use: every later write under the root is refused, so a second process
    /// never writes. Unwritable: nothing changes (each write fails on its own and says so).
    static Status AcquireForProcess(std::string& message);
    /// Lets go of the process's lock and lifts a refusal (tests, and tools that are done).
    static void ReleaseForProcess();
    /// Empty when this process may write under `path`; otherwise the reason it may not.
    static std::string WriteRefusal(const std::filesystem::path& path);

  private:
    std::filesystem::path root;
    int fd = -1;
};

}  // namespace engine
