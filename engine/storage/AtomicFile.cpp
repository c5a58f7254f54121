#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/storage/DataFolderLock.h"
#include "engine/storage/FolderSync.h"

namespace engine {
namespace {

std::mutex faultMutex;
AtomicFileFault fault = AtomicFileFault::None;
int faultCount = 0;

// Uses up one counted fault per call: after InjectFault(DiskFull, 2) two calls return DiskFull and
// the third None.
AtomicFileFault TakeFault() {
    std::lock_guard lock(faultMutex);
    if (faultCount <= 0 || fault == AtomicFileFault::None) return AtomicFileFault::None;
    --faultCount;
    return fault;
}

std::string SystemError(const std::string& step, const std::filesystem::path& path, int err) {
    return step + " " + path.string() + ": " + std::strerror(err);
}

// Loops because write() may take only part of the bytes or be interrupted. An injected cut really
// writes the first half, 5 of 10 bytes, before it reports the error.
bool WriteFully(int fd, std::string_view bytes, AtomicFileFault injected, int& err) {
    const bool cut =
        injected == AtomicFileFault::DiskFull || injected == AtomicFileFault::WriteFails;
    std::size_t limit = cut ? bytes.size() / 2 : bytes.size();
    std::size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (cut) {
        err = injected == AtomicFileFault::DiskFull ? ENOSPC : EIO;
        return false;
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes,
                       std::string& error, unsigned mode) {
    if (std::string refusal = DataFolderLock::WriteRefusal(path); !refusal.empty()) {
        error = "write " + path.string() + ": " + refusal;
        return false;
    }
    const AtomicFileFault injected = TakeFault();
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // Appended piecewise: GCC 12 warns falsely (-Wrestrict) about "." + std::string.
    std::string tempName = ".";
    tempName += path.filename().string();
    tempName += ".tmp-XXXXXX";
    std::string pattern = (folder / tempName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("create temp file in", folder, errno);
        return false;
    }
    const std::filesystem::path temp(name.data());
    auto fail = [&](const std::string& step, const std::filesystem::path& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        error = SystemError(step, what, err);
        return false;
    };
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("set mode of", temp, errno);
    int err = 0;
    if (!WriteFully(fd, bytes, injected, err)) return fail("write", temp, err);
    if (injected == AtomicFileFault::SyncFails) return fail("sync (injected failure)", temp, EIO);
    if (::fsync(fd) != 0) return fail("sync", temp, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (injected == AtomicFileFault::CloseFails) return fail("close (injected failure)", temp, EIO);
    if (closed != 0) return fail("close", temp, errno);
    fd = -1;
    if (injected == AtomicFileFault::FailBeforeRename) {
        return fail("rename (injected failure) to", path, EIO);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename to", path, errno);
    // The rename is only durable once the folder itself is synced.
    // A failure here is reported although the new contents are already in place: the caller must
    // not count on them surviving a power cut, and its next write tries again.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = SystemError("open folder to sync", folder, errno);
        return false;
    }
    int synced = injected == AtomicFileFault::FolderSyncFails ? -1 : FolderSync::Sync(dirFd);
    const int syncErr = injected == AtomicFileFault::FolderSyncFails ? EIO : errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder at all (EINVAL); that is no failure of this write.
    if (synced != 0 && syncErr != EINVAL) {
        error = SystemError("sync folder", folder, syncErr);
        return false;
    }
    error.clear();
    return true;
}

// Matches a leading dot and ".tmp-" just before the last 6 characters: in ".save.json.tmp-a1B2c3",
// 21 long, the mark is at 21 - 6 - 5 = 10. A file still being written matches too, so no write may
// be under way in the folder. A folder that cannot be opened gives 0.
int AtomicFile::RemoveStaleTemps(const std::filesystem::path& folder) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr std::size_t kSuffix = 6;  // mkostemp's XXXXXX
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 1 + kMark.size() + kSuffix || name[0] != '.') continue;
        if (name.compare(name.size() - kSuffix - kMark.size(), kMark.size(), kMark) != 0) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

// Replaces a pending fault and its count instead of adding to them.
void AtomicFile::InjectFault(AtomicFileFault newFault, int count) {
    std::lock_guard lock(faultMutex);
    fault = newFault;
    faultCount = newFault == AtomicFileFault::None ? 0 : count;
}

int AtomicFile::PendingFaults() {
    std::lock_guard lock(faultMutex);
    return faultCount;
}

}  // namespace engine
