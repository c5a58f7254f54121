/*
 * Keeps two processes from writing one data folder, using a lock on a file in its root. Each
 * object owns one descriptor, and an open descriptor means the lock is held. The static calls keep
 * one such object for the process, together with the root another process was found to hold, both
 * under one mutex. AcquireForProcess takes the lock, probes the subfolders, then clears leftovers;
 * WriteRefusal later answers from the stored root without touching the lock.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileLock.h"
#include "engine/storage/Paths.h"
#include "engine/storage/ProtectedFileStore.h"

namespace engine {
namespace {

// Guards processLock and refusedRoot. It is not recursive, so nothing called while it is held may
// come back into the static functions here.
std::mutex processMutex;
std::unique_ptr<DataFolderLock> processLock;
std::filesystem::path refusedRoot;  // non-empty: another process holds this folder

// Compares whole path components, not characters: with folder "/a/b", the path "/a/b/c" is inside
// and "/a/bc" is not. The folder itself counts as inside. `folder` must already be normalized;
// "/a/b/../x" becomes "/a/x" first and so is outside.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path p = path.lexically_normal();
    auto f = folder.begin();
    auto q = p.begin();
    for (; f != folder.end(); ++f, ++q) {
        if (f->empty()) continue;  // a trailing separator
        if (q == p.end() || *q != *f) return false;
    }
    return true;
}

/// Whether a file can be made in `dir` (created if missing); the reason otherwise.
bool CanWriteIn(const std::filesystem::path& dir, std::string& message) {
    // The error code only adds detail to the message; whether the folder is there afterwards
    // decides.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        message = "the folder " + dir.string() + " cannot be created" +
                  (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // mkostemp writes the chosen name back into `pattern`, which unlink then uses. The name has
    // the shape RemoveStaleTemps looks for, so a probe left by a killed process can be cleared by
    // a later run.
    std::string pattern = (dir / ".probe.tmp-XXXXXX").string();
    const int probe = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (probe < 0) {
        message = "the folder " + dir.string() + " cannot be written: " + std::strerror(errno);
        return false;
    }
    ::close(probe);
    ::unlink(pattern.c_str());
    return true;
}

}  // namespace

DataFolderLock::DataFolderLock(std::filesystem::path root) : root(std::move(root)) {}

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::Status DataFolderLock::Acquire(std::string& message) {
    // A second call on a holder changes nothing, and leaves `message` as it was.
    if (fd >= 0) return Status::Held;
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (!std::filesystem::is_directory(root)) {
        message = "the data folder " + root.string() + " cannot be created" +
                  (ec ? ": " + ec.message() : std::string());
        return Status::Unwritable;
    }
    const std::filesystem::path file = root / "keyhole.lock";
    // O_CLOEXEC matters for the lock too: a program started from here would otherwise inherit the
    // descriptor and could keep the folder locked after this process ends.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = "the data folder " + root.string() + " cannot be written (" + file.string() +
                  ": " + std::strerror(errno) + ")";
        return Status::Unwritable;
    }
    if (const int err = FileLock::TryExclusive(fd); err != 0) {
        ::close(fd);
        // Back to -1 on failure, or Held() would report a lock that was not taken.
        fd = -1;
        if (err == EWOULDBLOCK) {
            message = "the data folder " + root.string() + " is in use by another Keyhole process";
            return Status::InUse;
        }
        message = "cannot lock the data folder " + root.string() + ": " + std::strerror(err);
        return Status::Unwritable;
    }
    message.clear();
    return Status::Held;
}

// The lock file stays on disk. Its presence means nothing; only the kernel's lock on it does.
void DataFolderLock::Release() {
    if (fd < 0) return;
    FileLock::Unlock(fd);
    ::close(fd);
    fd = -1;
}

DataFolderLock::Status DataFolderLock::AcquireForProcess(std::string& message) {
    const std::filesystem::path root = Paths::Root();
    std::lock_guard lock(processMutex);
    // Replacing the old object releases its lock before Acquire runs. Otherwise a repeat call on
    // the same root would meet its own lock through a second descriptor and report InUse.
    processLock = std::make_unique<DataFolderLock>(root);
    Status status = processLock->Acquire(message);
    refusedRoot.clear();
    // Held, but a save could still not be made: say so now rather than at the first save.
    if (status == Status::Held &&
        (!CanWriteIn(root / "data", message) || !CanWriteIn(root / "persistent", message)))
        status = Status::Unwritable;
    // Only InUse sets a refusal. An Unwritable folder leaves refusedRoot empty, so writes are
    // still tried there.
    if (status == Status::InUse) {
        refusedRoot = root.lexically_normal();
        Log::Warning(message + ": nothing will be written there by this process");
    }
    // Asks the lock rather than `status`: when a probe failed, the status is Unwritable but the
    // lock is still held, so clearing is still allowed.
    if (processLock->Held()) {
        // Only the holder may clear them: another live process could be writing its own.
        const int removed = AtomicFile::RemoveStaleTemps(root / "data") +
                            AtomicFile::RemoveStaleTemps(root / "persistent") +
                            AtomicFile::RemoveStaleTemps(root / "cache") +
                            ProtectedFileStore::RemoveStaleKeyTemps();
        if (removed > 0)
            Log::Info("Removed " + std::to_string(removed) + " temporary file" +
                      (removed == 1 ? "" : "s") + " left by an earlier run");
    }
    // For the other two statuses the empty path ends any quieting left by an earlier call.
    Paths::QuietFailuresUnder(status == Status::Unwritable ? root : std::filesystem::path());
    if (status == Status::Unwritable) Log::Warning(message + ": progress will not be saved");
    return status;
}

void DataFolderLock::ReleaseForProcess() {
    std::lock_guard lock(processMutex);
    processLock.reset();
    refusedRoot.clear();
    Paths::QuietFailuresUnder({});
}

std::string DataFolderLock::WriteRefusal(const std::filesystem::path& path) {
    std::lock_guard lock(processMutex);
    if (refusedRoot.empty()) return {};
    std::error_code ec;
    // refusedRoot is compared component by component, so a relative path has to be made absolute
    // before it can match.
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    if (!Inside(absolute, refusedRoot)) return {};
    return "the data folder " + refusedRoot.string() + " is in use by another Keyhole process";
}

}  // namespace engine
