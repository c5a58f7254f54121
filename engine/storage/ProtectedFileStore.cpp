/*
 * Stores small files encrypted and authenticated under one key per data root, created by the first
 * write that finds none. A write checks the folder refusal, loads the key, seals the bytes under a
 * fresh nonce and hands the result to AtomicFile; a read checks the layout, then decrypts. Direct
 * calls on the main thread first flush queued background writes, so they act on the latest
 * contents. The key and its in-memory copy are shared by the whole process under one mutex.
 */
#include "engine/storage/ProtectedFileStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/FileRename.h"
#include "engine/storage/FolderSync.h"
#include "engine/storage/Paths.h"
#include "engine/storage/StoreWriter.h"

namespace engine {
namespace {

// File layout: magic, format version, nonce, then the sealed contents (ciphertext + tag).
// Magic, version and file name are the associated data of the seal.
constexpr std::array<unsigned char, 4> kMagic{'K', 'H', 'P', 'F'};
constexpr unsigned char kVersion = 1;
// With the 5-byte header, 24-byte nonce and 16-byte tag, a file with empty contents is 45 bytes
// long, the shortest that can be valid.
constexpr std::size_t kHeaderSize = kMagic.size() + 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;

// Held by LoadKey across reading, creating and remembering the key. The helpers below it take no
// lock themselves and rely on that.
std::mutex keyMutex;

/// Key bytes that are wiped when they go out of scope.
struct Key {
    // Copying is deleted so that a key is not duplicated by accident; where a copy is wanted,
    // `bytes` is assigned from one Key to another, and both wipe themselves.
    std::array<unsigned char, kKeySize> bytes{};
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool SodiumReady(std::string& error) {
    // The static runs the start-up once, even with several threads. sodium_init returns 1 when the
    // library was already started, so only a negative value is a failure.
    static const int status = sodium_init();
    if (status < 0) {
        error = "the crypto library could not start";
        return false;
    }
    return true;
}

// The name becomes the last part of a path, so separators and ".." could lead out of the folder,
// and a NUL would cut the path short in the system calls.
bool ValidName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Errno(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// Best effort: neither a failed open nor a failed sync is reported to the caller.
void SyncFolder(const std::filesystem::path& folder) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        FolderSync::Sync(dirFd);
        ::close(dirFd);
    }
}

/// Reads the whole file at `path` into `out`; false with an error text otherwise.
bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out,
              std::string& error) {
    // A folder at the path can be opened this way, but the first read then fails with EISDIR, so
    // it ends as "cannot read".
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "file not found: " + path.string()
                                : Errno("cannot open", path, errno);
        return false;
    }
    out.clear();
    std::array<unsigned char, 16384> chunk{};
    while (true) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // The text is built before close, which may change errno.
            error = Errno("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + n);
    }
    ::close(fd);
    return true;
}

bool ReadKey(Key& key, const std::filesystem::path& path, std::string& error) {
    std::vector<unsigned char> data;
    if (!ReadFile(path, data, error)) {
        error = "cannot read the store key: " + error;
        return false;
    }
    // The length must match exactly: with a 32-byte key, files of 31 or 33 bytes are both damaged.
    const bool ok = data.size() == kKeySize;
    if (ok) std::memcpy(key.bytes.data(), data.data(), kKeySize);
    sodium_memzero(data.data(), data.size());
    // A damaged key is never replaced: files sealed under it would be lost for good.
    if (!ok) error = "the store key at " + path.string() + " is damaged";
    return ok;
}

/// Writes a fresh key to a private temp file and links it in place; link() never replaces a key
/// that another process created meanwhile.
bool CreateKey(Key& key, const std::filesystem::path& path, std::string& error) {
    crypto_aead_xchacha20poly1305_ietf_keygen(key.bytes.data());
    // The temp file sits beside the key because a hard link cannot cross filesystems.
    // RemoveStaleKeyTemps looks for this ".new-" part, so the two must change together.
    std::string pattern = path.string() + ".new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Errno("cannot create the store key in", path.parent_path(), errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    int err = ok ? 0 : errno;
    std::size_t done = 0;
    // A write may take only part of the bytes: if 20 of 32 go out, the next round starts at offset
    // 20 and asks for 12. A return of 0 sets no errno, hence EIO.
    while (ok && done < kKeySize) {
        ssize_t n = ::write(fd, key.bytes.data() + done, kKeySize - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // Synced before the link, so that a power cut cannot leave the key's name on a file whose
    // bytes were never stored.
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    ::close(fd);
    if (ok) err = FileRename::LinkNew(name.data(), path);
    if (ok && err != 0) ok = false;
    ::unlink(name.data());
    // The fresh key in `key` is dropped for the one already in place; sealing with the fresh one
    // would make a file that the stored key cannot open.
    if (!ok && err == EEXIST) return ReadKey(key, path, error);  // another process won the race
    if (!ok) {
        error = Errno("cannot store the store key at", path, err);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

// The key as last read, with what the file was then: a save reads the key file only when it is
// another file than last time (another root, replaced, removed), not at every write.
struct KeyMemo {
    Key key;
    std::filesystem::path path;
    // The key file's stat from just before it was read, compared with a new stat on each load.
    struct stat seen {};
    bool valid = false;
};

KeyMemo& Memo() {
    static KeyMemo memo;
    return memo;
}

// Replacing the key file normally changes the inode, and rewriting it in place changes the
// modification time, so either leads to a new read.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

bool ReadKeyOnce(Key& key, const std::filesystem::path& path, const struct stat& now,
                 std::string& error) {
    KeyMemo& memo = Memo();
    if (memo.valid && memo.path == path && SameFile(memo.seen, now)) {
        key.bytes = memo.key.bytes;
        return true;
    }
    // Cleared before the read, so a failed read leaves no remembered key behind. `now` was taken
    // before the read: if the file is swapped in between, the old stamp stays with the new key,
    // and the next call sees a mismatch and reads again.
    memo.valid = false;
    if (!ReadKey(key, path, error)) return false;
    memo.key.bytes = key.bytes;
    memo.path = path;
    memo.seen = now;
    memo.valid = true;
    return true;
}

bool LoadKey(Key& key, bool create, const std::filesystem::path& path, std::string& error) {
    if (!SodiumReady(error)) return false;
    std::lock_guard lock(keyMutex);
    if (struct stat now{}; ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode))
        return ReadKeyOnce(key, path, now, error);
    std::error_code ec;
    // Something other than a regular file is there. It is read without being remembered, and no
    // key is created over it.
    if (std::filesystem::exists(path, ec)) return ReadKey(key, path, error);
    // Reads pass false: a new key could not open a file sealed under the lost one.
    if (!create) {
        error = "the store key is missing (" + path.string() + ")";
        return false;
    }
    return CreateKey(key, path, error);
}

// The file name is authenticated but not stored in the file, so a sealed file renamed or copied
// over another no longer decrypts. For the name "save" this gives "KHPF", the byte 1, then "save":
// 9 bytes.
std::vector<unsigned char> AssociatedData(const std::string& fileName) {
    std::vector<unsigned char> ad(kMagic.begin(), kMagic.end());
    ad.push_back(kVersion);
    ad.insert(ad.end(), fileName.begin(), fileName.end());
    return ad;
}

// Seals `bytes` under the key at `keyPath` and replaces `path` with them. Every path comes from
// the caller: on the background writer they were taken when the write was queued.
StoreResult SealAndReplace(const std::string& fileName, const std::filesystem::path& path,
                           const std::filesystem::path& keyPath, std::string_view bytes) {
    StoreResult result;
    // Checked before anything is made: a second process must not even create the key.
    if (std::string refusal = DataFolderLock::WriteRefusal(path); !refusal.empty()) {
        result.error = refusal;
        return result;
    }
    if (!Paths::EnsureDir(path.parent_path())) {
        result.error = "cannot create the folder " + path.parent_path().string();
        return result;
    }
    // The result is not checked here, since without the folder the key cannot be loaded or created
    // and LoadKey reports that.
    Paths::EnsureDir(keyPath.parent_path());
    Key key;
    if (!LoadKey(key, true, keyPath, result.error)) return result;
    // Room for the whole file at once: 10 bytes of contents give 5 + 24 + 10 + 16 = 55.
    std::string out(kHeaderSize + kNonceSize + bytes.size() + kTagSize, '\0');
    auto* raw = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(raw, kMagic.data(), kMagic.size());
    raw[kMagic.size()] = kVersion;
    unsigned char* nonce = raw + kHeaderSize;
    // A new random nonce for each write. Using one twice under the same key would break the
    // encryption, and 24 bytes are enough to pick at random without keeping a counter.
    randombytes_buf(nonce, kNonceSize);
    const std::vector<unsigned char> ad = AssociatedData(fileName);
    unsigned long long sealedSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonceSize, &sealedSize, reinterpret_cast<const unsigned char*>(bytes.data()),
        bytes.size(), ad.data(), ad.size(), nullptr, nonce, key.bytes.data());
    out.resize(kHeaderSize + kNonceSize + static_cast<std::size_t>(sealedSize));
    // A false result does not always mean the old contents are still there: if only the last
    // folder sync failed, the new ones are in place.
    if (!AtomicFile::Write(path, out, result.error, 0600)) return result;
    result.success = true;
    return result;
}

// Writes queued on the background writer land before this direct use of the store.
void WaitForWriter() {
    if (StoreWriter::Pending() > 0 && MainThread::IsMainThread()) StoreWriter::Flush();
}

}  // namespace

ProtectedFileStore::ProtectedFileStore(std::string fileName) : fileName(std::move(fileName)) {}

std::filesystem::path ProtectedFileStore::KeyPath() {
    return Paths::DataDirPath() / "protected.key";
}

// Call it only while holding the folder's lock: a live process in CreateKey would lose its temp
// file before linking it. A missing folder leaves the iterator empty, and the result is 0.
int ProtectedFileStore::RemoveStaleKeyTemps() {
    const std::filesystem::path key = KeyPath();
    const std::string prefix = key.filename().string() + ".new-";
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(key.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

// Worked out anew on each call, so a later change of root applies to the next use of the same
// object.
std::filesystem::path ProtectedFileStore::FullPath() const {
    return Paths::PersistentDirPath() / fileName;
}

bool ProtectedFileStore::Exists() const {
    if (!ValidName(fileName)) return false;
    WaitForWriter();
    // Anything at the path counts: a folder standing there is a save that cannot be read, not
    // a first start.
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symlink also counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(FullPath(), ec));
}

StoreReadResult ProtectedFileStore::ReadAllBytes() const {
    StoreReadResult result;
    if (!ValidName(fileName)) {
        result.error = "invalid protected file name \"" + fileName + "\"";
        return result;
    }
    WaitForWriter();
    const std::filesystem::path path = FullPath();
    std::vector<unsigned char> data;
    if (!ReadFile(path, data, result.error)) return result;
    if (data.empty()) {
        result.error = "the file is empty: " + path.string();
        return result;
    }
    // The checks run from the front of the file, each making sure of the length before the bytes
    // are used. A 3-byte file is "not a protected file", while the four magic bytes alone, or
    // anything valid up to 44 bytes, is "truncated".
    if (data.size() < kMagic.size() ||
        std::memcmp(data.data(), kMagic.data(), kMagic.size()) != 0) {
        result.error = "not a protected file: " + path.string();
        return result;
    }
    if (data.size() < kHeaderSize) {
        result.error = "the file is truncated: " + path.string();
        return result;
    }
    if (data[kMagic.size()] != kVersion) {
        result.error = "unsupported protected file version " +
                       std::to_string(static_cast<int>(data[kMagic.size()])) + ": " + path.string();
        return result;
    }
    if (data.size() < kHeaderSize + kNonceSize + kTagSize) {
        result.error = "the file is truncated: " + path.string();
        return result;
    }
    // The key is loaded only after the layout has passed, so a malformed file is reported as such
    // even when the key is missing.
    Key key;
    if (!LoadKey(key, false, KeyPath(), result.error)) return result;
    const unsigned char* nonce = data.data() + kHeaderSize;
    const unsigned char* sealed = nonce + kNonceSize;
    const std::size_t sealedSize = data.size() - kHeaderSize - kNonceSize;
    const std::vector<unsigned char> ad = AssociatedData(fileName);
    // For a 55-byte file, 26 bytes are sealed, and without the 16-byte tag 10 remain as contents.
    result.bytes.resize(sealedSize - kTagSize);
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(result.bytes.data(), &plainSize, nullptr, sealed,
                                                   sealedSize, ad.data(), ad.size(), nonce,
                                                   key.bytes.data()) != 0) {
        // The buffer had already been sized for the contents; emptied, it gives the caller no
        // bytes from a file that failed.
        result.bytes.clear();
        result.error =
            "the file failed its integrity check (damaged, changed, truncated, or "
            "sealed for another name or install): " +
            path.string();
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(plainSize));
    result.success = true;
    return result;
}

StoreResult ProtectedFileStore::WriteAllBytes(std::string_view bytes) const {
    if (!ValidName(fileName)) return {false, "invalid protected file name \"" + fileName + "\""};
    // Without this, an older write still in the queue could land after this one and bring back
    // earlier contents.
    WaitForWriter();
    return SealAndReplace(fileName, FullPath(), KeyPath(), bytes);
}

void ProtectedFileStore::WriteInBackground(std::string bytes, LifeToken owner,
                                           std::function<void(const StoreResult&)> done) const {
    if (!ValidName(fileName)) {
        const StoreResult invalid{false, "invalid protected file name \"" + fileName + "\""};
        // Posted rather than called here, so `done` does not run inside this call for a bad name
        // either.
        MainThread::Post(std::move(owner), [done = std::move(done), invalid] {
            if (done) done(invalid);
        });
        return;
    }
    const std::filesystem::path path = FullPath();
    StoreWriter::Queue(
        path,
        [name = fileName, path, key = KeyPath(), bytes = std::move(bytes)] {
            return SealAndReplace(name, path, key, bytes);
        },
        std::move(owner), std::move(done));
}

StoreResult ProtectedFileStore::WriteAllBytes(const std::vector<std::uint8_t>& bytes) const {
    return WriteAllBytes(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

StoreResult ProtectedFileStore::Delete() const {
    StoreResult result;
    if (!ValidName(fileName)) {
        result.error = "invalid protected file name \"" + fileName + "\"";
        return result;
    }
    // A queued write that landed after the unlink would bring the file back.
    WaitForWriter();
    const std::filesystem::path path = FullPath();
    if (std::string refusal = DataFolderLock::WriteRefusal(path); !refusal.empty()) {
        result.error = refusal;
        return result;
    }
    // A file that is already gone counts as deleted, so deleting twice succeeds both times.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        result.error = Errno("cannot delete", path, errno);
        return result;
    }
    // Syncing the folder is what makes the removal last through a power cut.
    SyncFolder(path.parent_path());
    result.success = true;
    return result;
}

}  // namespace engine
