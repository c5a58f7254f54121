#pragma once

namespace engine {

/// The exclusive lock a data folder is held by: the kernel's lock on an open file, or in a
/// browser the page's lock on the game's store, which one tab holds at a time.
class FileLock {
  public:
    /// Takes the lock on `fd` without waiting: 0, or the errno (EWOULDBLOCK when it is held).
    static int TryExclusive(int fd);
    static void Unlock(int fd);
};

}  // namespace engine
