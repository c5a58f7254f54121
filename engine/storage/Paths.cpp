/*
 * Works out the app's folders afresh on every call, from customRoot if one is set and from the
 * environment otherwise, so a new root applies from the next call. The getters whose names end in
 * Path just compute; DataDir, PersistentDir and CacheDir also pass the result to EnsureDir.
 * rootMutex guards both globals and is not recursive, so each function lets go of it before
 * calling another that takes it.
 */
#include "engine/storage/Paths.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex rootMutex;
std::filesystem::path customRoot;  // empty: the default root
std::filesystem::path quietRoot;   // failures under it are already reported

bool Quiet(const std::filesystem::path& dir) {
    std::lock_guard lock(rootMutex);
    // Without this test an empty quietRoot would match every absolute path, as the empty prefix
    // fits and the next character is '/'.
    if (quietRoot.empty()) return false;
    const std::string d = dir.lexically_normal().string();
    const std::string q = quietRoot.string();
    // The prefix must end at a component boundary: /a/keyhole covers /a/keyhole/data but not
    // /a/keyhole-old, where the next character is '-'.
    return d.compare(0, q.size(), q) == 0 && (d.size() == q.size() || d[q.size()] == '/');
}

std::filesystem::path Sub(const char* name) {
    std::filesystem::path dir = Paths::Root() / name;
    Paths::EnsureDir(dir);
    return dir;
}

}  // namespace

void Paths::SetRoot(const std::filesystem::path& dir) {
    std::filesystem::path root;
    if (!dir.empty()) {
        std::error_code ec;
        root = std::filesystem::absolute(dir, ec);
        if (ec) root = dir;
        root = root.lexically_normal();
    }
    std::lock_guard lock(rootMutex);
    customRoot = root;
}

std::filesystem::path Paths::DefaultRoot() {
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "keyhole";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "keyhole";
    }
    // Last resort, when neither variable holds an absolute path.
    std::error_code ec;
    return std::filesystem::current_path(ec) / "keyhole-data";
}

std::filesystem::path Paths::Root() {
    {
        std::lock_guard lock(rootMutex);
        if (!customRoot.empty()) return customRoot;
    }
    return DefaultRoot();
}

std::filesystem::path Paths::DataDir() {
    return Sub("data");
}
std::filesystem::path Paths::PersistentDir() {
    return Sub("persistent");
}
std::filesystem::path Paths::DataDirPath() {
    return Root() / "data";
}
std::filesystem::path Paths::PersistentDirPath() {
    return Root() / "persistent";
}
std::filesystem::path Paths::CacheDirPath() {
    {
        std::lock_guard lock(rootMutex);
        // Just a custom root has the cache inside it; by default the cache has its own place, so
        // this cannot go through Sub().
        if (!customRoot.empty()) return customRoot / "cache";
    }
    // XDG: caches go where the desktop clears them, not among the saves.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "keyhole";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::filesystem::path(home) / ".cache" / "keyhole";
    }
    return DefaultRoot() / "cache";
}
std::filesystem::path Paths::CacheDir() {
    std::filesystem::path dir = CacheDirPath();
    EnsureDir(dir);
    return dir;
}

void Paths::QuietFailuresUnder(const std::filesystem::path& dir) {
    std::lock_guard lock(rootMutex);
    quietRoot = dir.lexically_normal();
}

bool Paths::EnsureDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    // An error counts only if the folder is still not there afterwards.
    if (ec && !std::filesystem::is_directory(dir)) {
        // Quiet drops the warning, not the failure: the caller still gets false.
        if (Quiet(dir)) return false;
        Log::Warning("Cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
