/*
 * Checks where the root, data, persistent and cache folders end up, and when they are created. A
 * root that was set explicitly decides everything; with an empty one the XDG variables are asked
 * first and HOME second. Tests of those defaults clear the root and change the environment through
 * ScopedEnv, which puts the old values back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "TempRoot.h"
#include "engine/storage/Paths.h"

namespace engine {

/// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
  public:
    // A null value unsets the variable. The old value is copied into a string because setenv may
    // invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = ::getenv(name)) previous = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset before is unset again, not left as an empty string.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

  private:
    // Kept as a pointer, so the name must outlive the object; the callers pass literals.
    const char* name;
    std::optional<std::string> previous;
};

using PathsTest = TempRootTest;

TEST_F(PathsTest, FoldersLiveUnderTheRootAndAreCreatedOnDemand) {
    EXPECT_EQ(Paths::Root(), root);
    // Asking for the root creates nothing. Each of the three calls that follow makes its own
    // folder.
    EXPECT_TRUE(FilesIn(root).empty());
    EXPECT_EQ(Paths::DataDir(), root / "data");
    EXPECT_EQ(Paths::PersistentDir(), root / "persistent");
    EXPECT_EQ(Paths::CacheDir(), root / "cache");
    EXPECT_EQ(FilesIn(root), (std::vector<std::string>{"cache", "data", "persistent"}));
}

TEST_F(PathsTest, RelativeRootIsMadeAbsolute) {
    // "some/.." cancels out, so the last component is "relative" and the path is made absolute.
    Paths::SetRoot("some/../relative");
    EXPECT_TRUE(Paths::Root().is_absolute());
    EXPECT_EQ(Paths::Root().filename(), "relative");
}

TEST_F(PathsTest, DefaultRootFollowsXdgDataHomeThenHome) {
    // An empty path drops the fixture's root and brings the default back.
    Paths::SetRoot({});
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/share");
        EXPECT_EQ(Paths::Root(), std::filesystem::path("/xdg/share/keyhole"));
    }
    {
        // A relative XDG_DATA_HOME is invalid and ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(Paths::Root(), std::filesystem::path("/home/someone/.local/share/keyhole"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/other");
        EXPECT_EQ(Paths::DefaultRoot(), std::filesystem::path("/home/other/.local/share/keyhole"));
    }
}

TEST_F(PathsTest, CacheFollowsXdgCacheHomeUnlessTheRootIsMoved) {
    EXPECT_EQ(Paths::CacheDirPath(), root / "cache");
    // From here on the cache no longer sits under the root but has its own default location.
    Paths::SetRoot({});
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_CACHE_HOME", "/xdg/cache");
        EXPECT_EQ(Paths::CacheDirPath(), std::filesystem::path("/xdg/cache/keyhole"));
    }
    // Relative and unset both fall back to HOME. The cast is needed because the list would
    // otherwise mix two types and the loop could not deduce one.
    for (const char* ignored : {"relative/cache", static_cast<const char*>(nullptr)}) {
        ScopedEnv xdg("XDG_CACHE_HOME", ignored);
        EXPECT_EQ(Paths::CacheDirPath(), std::filesystem::path("/home/someone/.cache/keyhole"));
    }
}

TEST_F(PathsTest, EnsureDirReportsAFolderThatCannotBeMade) {
    // A folder cannot be made below a plain file, so EnsureDir has to return false and log the
    // reason.
    WriteText(root / "plainfile", "x");
    LogCapture capture;
    EXPECT_FALSE(Paths::EnsureDir(root / "plainfile" / "sub"));
    EXPECT_TRUE(capture.Contains("Cannot create folder"));
    // Neither "a" nor "b" exists yet, so missing parents are created as well.
    EXPECT_TRUE(Paths::EnsureDir(root / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
}

}  // namespace engine
