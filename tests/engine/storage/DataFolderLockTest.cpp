/*
 * Checks the lock that lets one process at a time write to the data folder, and what protected
 * files, settings and atomic writes do when this process fails to get it. Separate DataFolderLock
 * objects play the part of separate processes, while AcquireForProcess takes the lock on behalf of
 * the running program. A failed AcquireForProcess is what turns writing off, so the order of the
 * calls matters in the later cases.
 */
#include <gtest/gtest.h>

#include "TempRoot.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/ProtectedFileStore.h"

namespace engine {

class DataFolderLockTest : public TempRootTest {
  protected:
    // The process lock is shared state that outlives the fixture object, so it is given up before
    // the base class tears down the root.
    void TearDown() override {
        DataFolderLock::ReleaseForProcess();
        TempRootTest::TearDown();
    }
};

TEST_F(DataFolderLockTest, OneHolderAtATime) {
    std::string message;
    DataFolderLock first(root);
    ASSERT_EQ(first.Acquire(message), DataFolderLock::Status::Held) << message;
    // Two objects exclude each other even within one process, which lets these tests do without a
    // second program.
    DataFolderLock second(root);
    EXPECT_EQ(second.Acquire(message), DataFolderLock::Status::InUse);
    EXPECT_NE(message.find("in use by another Keyhole process"), std::string::npos);
    first.Release();
    EXPECT_EQ(second.Acquire(message), DataFolderLock::Status::Held);
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeOrALinkedLockFileIsUnwritable) {
    std::string message;
    // A plain file where a parent folder is needed makes creation fail whatever the user's
    // permissions are.
    WriteText(root / "file", "x");
    DataFolderLock underAFile(root / "file" / "data");
    EXPECT_EQ(underAFile.Acquire(message), DataFolderLock::Status::Unwritable);
    EXPECT_NE(message.find("cannot be created"), std::string::npos);

    // The link's target does not exist. Opening the lock file through the link would create it,
    // which the last check rules out.
    std::filesystem::create_symlink(root / "elsewhere", root / "keyhole.lock");
    DataFolderLock linked(root);
    EXPECT_EQ(linked.Acquire(message), DataFolderLock::Status::Unwritable);
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere"));
}

// A second process on the folder says so and writes nothing: no save, no settings, no key.
TEST_F(DataFolderLockTest, ASecondProcessWritesNothing) {
    ProtectedFileStore store("playerdata1");
    // Written before any attempt at the process lock, to have contents that the refused write and
    // delete must leave alone.
    ASSERT_TRUE(store.WriteAllBytes(std::string("first")).success);
    DataFolderLock otherProcess(root);
    std::string message;
    ASSERT_EQ(otherProcess.Acquire(message), DataFolderLock::Status::Held);

    LogCapture log;
    EXPECT_EQ(DataFolderLock::AcquireForProcess(message), DataFolderLock::Status::InUse);
    EXPECT_TRUE(log.Contains("in use by another Keyhole process"));
    StoreResult write = store.WriteAllBytes(std::string("second"));
    EXPECT_FALSE(write.success);
    EXPECT_NE(write.error.find("in use"), std::string::npos);
    EXPECT_FALSE(store.Delete().success);
    Settings::SetInt("k", 1);
    EXPECT_FALSE(Settings::Save());
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "settings.json"));
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(root / "cache" / "x", "bytes", error));
    // Outside the data folder writes go on as ever.
    const std::filesystem::path elsewhere = root.string() + "-elsewhere";
    // This path begins with the same characters as the root but is a sibling of it, so a plain
    // comparison of string prefixes would refuse it by mistake.
    EXPECT_TRUE(AtomicFile::Write(elsewhere, "bytes", error)) << error;
    std::filesystem::remove(elsewhere);

    // Reading stays possible without the lock, and "first" proves that neither the write nor the
    // delete got through.
    StoreReadResult read = store.ReadAllBytes();
    ASSERT_TRUE(read.success);
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "first");
}

TEST_F(DataFolderLockTest, TheHolderRemovesTempFilesAKilledRunLeft) {
    ProtectedFileStore store("playerdata1");
    ASSERT_TRUE(store.WriteAllBytes(std::string("kept")).success);
    // Leftovers of each kind: a dot, the file name and ".tmp-" with six characters for ordinary
    // files, and ".new-" for the key.
    const std::vector<std::filesystem::path> stale = {
        root / "persistent" / ".playerdata1.tmp-a1B2c3",
        root / "data" / ".settings.json.tmp-Zz9yX8",
        root / "data" / "protected.key.new-q1w2e3",
    };
    for (const auto& path : stale) WriteText(path, "half written");
    // No leading dot and a shorter ending, so it does not match the temp file pattern and must
    // survive.
    WriteText(root / "persistent" / "notes.tmp-keep", "not ours");

    std::string message;
    ASSERT_EQ(DataFolderLock::AcquireForProcess(message), DataFolderLock::Status::Held);
    for (const auto& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(FilesIn(root / "persistent"),
              (std::vector<std::string>{"notes.tmp-keep", "playerdata1"}));
    // The cleanup must take "protected.key.new-q1w2e3" but not the key beside it, without which
    // the read below would fail.
    EXPECT_TRUE(std::filesystem::exists(ProtectedFileStore::KeyPath()));
    EXPECT_TRUE(store.ReadAllBytes().success);
}

}  // namespace engine
