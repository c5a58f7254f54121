/*
 * Wraps flock without waiting: a signal restarts the attempt, and other errors go back as errno
 * values.
 */
#include "engine/storage/FileLock.h"

#include <sys/file.h>

#include <cerrno>

namespace engine {

int FileLock::TryExclusive(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

void FileLock::Unlock(int fd) {
    ::flock(fd, LOCK_UN);
}

}  // namespace engine
