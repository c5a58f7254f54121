/*
 * Checks a store that seals each file with a key kept in the data folder and detects changes when
 * reading. The cases write through the store, then alter the sealed file, the key or the root
 * directly on disk and expect a failed read with a telling error. Failures must also leave things
 * as they were: a damaged file, a damaged key and the previous contents all stay in place.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempRoot.h"
#include "engine/core/LogCapture.h"
#include "engine/storage/ProtectedFileStore.h"

namespace engine {

class ProtectedFileStoreTest : public TempRootTest {
  protected:
    // Turns the bytes of a result into a string for comparison; a failed read gives an empty one.
    static std::string Text(const StoreReadResult& result) {
        return std::string(result.bytes.begin(), result.bytes.end());
    }
    ProtectedFileStore store{"playerdata1"};
};

TEST_F(ProtectedFileStoreTest, WriteThenReadGivesTheBytesBack) {
    EXPECT_FALSE(store.Exists());
    EXPECT_EQ(store.FullPath(), root / "persistent" / "playerdata1");
    // The explicit length keeps the NUL in the data, where a C string would end after "<xml>".
    const std::string binary("<xml>\0\xff\x01 tiếng Việt</xml>", 27);
    ASSERT_TRUE(store.WriteAllBytes(binary).success);
    EXPECT_TRUE(store.Exists());
    StoreReadResult read = store.ReadAllBytes();
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_TRUE(read.error.empty());
    EXPECT_EQ(Text(read), binary);

    // Sealed on disk: the plain text does not show, and a rewrite replaces it.
    EXPECT_EQ(ReadText(store.FullPath()).find("xml"), std::string::npos);
    // Empty contents are valid: the read succeeds with no bytes, unlike an empty file on disk,
    // which is an error.
    ASSERT_TRUE(store.WriteAllBytes(std::string()).success);
    read = store.ReadAllBytes();
    ASSERT_TRUE(read.success) << read.error;
    EXPECT_TRUE(read.bytes.empty());
}

TEST_F(ProtectedFileStoreTest, KeyIsMadeOnFirstWritePrivateAndKept) {
    const std::filesystem::path key = ProtectedFileStore::KeyPath();
    // Creating a store object or asking for the key's path does not make the key.
    EXPECT_FALSE(std::filesystem::exists(key));
    LogCapture capture;
    ASSERT_TRUE(store.WriteAllBytes("one").success);
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    const std::string keyBytes = ReadText(key);
    // A store with another name uses the same key, so this write must find it and not make a new
    // one.
    ASSERT_TRUE(ProtectedFileStore("other").WriteAllBytes("two").success);
    EXPECT_EQ(ReadText(key), keyBytes);
    EXPECT_EQ(capture.Lines().size(), 0u);  // nothing about the key reaches the log
    ASSERT_EQ(::stat(store.FullPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProtectedFileStoreTest, DeleteRemovesTheFileAndAMissingFileIsNoError) {
    ASSERT_TRUE(store.WriteAllBytes("x").success);
    EXPECT_TRUE(store.Delete().success);
    EXPECT_FALSE(store.Exists());
    EXPECT_TRUE(store.Delete().success);
    StoreReadResult read = store.ReadAllBytes();
    EXPECT_FALSE(read.success);
    EXPECT_NE(read.error.find("not found"), std::string::npos);
}

TEST_F(ProtectedFileStoreTest, DamagedOrForeignFilesFailToReadAndStayUntouched) {
    ASSERT_TRUE(store.WriteAllBytes("the original contents").success);
    const std::string good = ReadText(store.FullPath());
    ASSERT_TRUE(ProtectedFileStore("elsewhere").WriteAllBytes("from another name").success);
    const std::string otherName = ReadText(ProtectedFileStore("elsewhere").FullPath());
    // Changes one bit in a copy of the good file and leaves its length alone, so a length check
    // cannot catch it.
    auto flip = [&](std::size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x01);
        return s;
    };
    struct Case {
        const char* what;
        std::string contents;
        const char* error;
    };
    // The offsets follow the sealed layout: four bytes of magic, the version at offset 4, then the
    // nonce, the contents and the tag at the end. Cutting inside the nonce at 20 is reported as
    // truncated, while losing only the last byte leaves enough to attempt the check, which then
    // fails as integrity. The last case is a whole file with the right key; it fails because the
    // name it was written under is part of what is checked.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"foreign", "<?xml version=\"1.0\"?><ThePlayerData/>", "not a protected file"},
        {"magic only", good.substr(0, 4), "truncated"},
        {"header only", good.substr(0, 5), "truncated"},
        {"cut in the nonce", good.substr(0, 20), "truncated"},
        {"last byte cut", good.substr(0, good.size() - 1), "integrity"},
        {"newer version", flip(4), "version"},
        {"nonce changed", flip(10), "integrity"},
        {"contents changed", flip(35), "integrity"},
        {"tag changed", flip(good.size() - 1), "integrity"},
        {"byte appended", good + "x", "integrity"},
        {"renamed from another name", otherName, "integrity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(store.FullPath(), c.contents);
        StoreReadResult read = store.ReadAllBytes();
        EXPECT_FALSE(read.success);
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        // A failed read must not delete or rewrite the file.
        EXPECT_EQ(ReadText(store.FullPath()), c.contents);
    }
}

TEST_F(ProtectedFileStoreTest, FileOfAnotherInstallFailsToRead) {
    ASSERT_TRUE(store.WriteAllBytes("mine").success);
    const std::string sealed = ReadText(store.FullPath());
    // Another install: a fresh root with its own key, holding a copy of this file.
    Paths::SetRoot(root / "other-install");
    // Writing under any name gives the new root its own key, so the copied file meets a wrong key
    // rather than none. The store made before SetRoot is used again because it looks up its path
    // on each call.
    ASSERT_TRUE(ProtectedFileStore("unrelated").WriteAllBytes("its key").success);
    WriteText(store.FullPath(), sealed);
    StoreReadResult read = store.ReadAllBytes();
    EXPECT_FALSE(read.success);
    EXPECT_NE(read.error.find("integrity"), std::string::npos);
    // And a copied file on an install that has no key at all yet.
    Paths::SetRoot(root / "keyless");
    // Nothing has been written under this root, so the folder has to be made by hand without
    // creating a key.
    std::filesystem::create_directories(store.FullPath().parent_path());
    WriteText(store.FullPath(), sealed);
    read = store.ReadAllBytes();
    EXPECT_FALSE(read.success);
    EXPECT_NE(read.error.find("key is missing"), std::string::npos);
    // Reading must not make a key: a new one could not open the file and would hide that the right
    // one is missing.
    EXPECT_FALSE(std::filesystem::exists(ProtectedFileStore::KeyPath()));
}

TEST_F(ProtectedFileStoreTest, DamagedKeyIsReportedAndNeverReplaced) {
    ASSERT_TRUE(store.WriteAllBytes("x").success);
    // Five bytes in place of 32. Writing must fail too, because a fresh key would make the files
    // sealed with the old one unreadable for good.
    WriteText(ProtectedFileStore::KeyPath(), "short");
    EXPECT_NE(store.ReadAllBytes().error.find("key"), std::string::npos);
    StoreResult write = store.WriteAllBytes("y");
    EXPECT_FALSE(write.success);
    EXPECT_NE(write.error.find("damaged"), std::string::npos);
    EXPECT_EQ(ReadText(ProtectedFileStore::KeyPath()), "short");
}

TEST_F(ProtectedFileStoreTest, FailedReplaceKeepsThePreviousContentsAndLeavesNoTempFile) {
    ASSERT_TRUE(store.WriteAllBytes("previous").success);
    // The folder listing taken here is compared after each failure, so a temp file left behind
    // would show as an extra name.
    const std::vector<std::string> before = FilesIn(root / "persistent");
    struct Case {
        AtomicFileFault fault;
        const char* error;
    };
    for (const Case& c : {Case{AtomicFileFault::FailBeforeRename, "rename"},
                          Case{AtomicFileFault::DiskFull, "No space left on device"}}) {
        // A fault is used up by one write, so it is injected anew for each case, and none may be
        // pending after the loop.
        AtomicFile::InjectFault(c.fault);
        StoreResult write = store.WriteAllBytes("next");
        EXPECT_FALSE(write.success);
        EXPECT_NE(write.error.find(c.error), std::string::npos) << write.error;
        EXPECT_EQ(Text(store.ReadAllBytes()), "previous");
        EXPECT_EQ(FilesIn(root / "persistent"), before);
    }
    EXPECT_EQ(AtomicFile::PendingFaults(), 0);
    // The same store works again once the faults are spent; no earlier failure blocks it.
    ASSERT_TRUE(store.WriteAllBytes("next").success);
    EXPECT_EQ(Text(store.ReadAllBytes()), "next");
    EXPECT_EQ(FilesIn(root / "persistent"), before);
}

TEST_F(ProtectedFileStoreTest, NamesThatAreNotPlainFileNamesAreRefused) {
    // Each of these is empty, names a folder or holds a separator, so joined to the persistent
    // folder it would not name a file directly inside it.
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        SCOPED_TRACE(name);
        ProtectedFileStore bad(name);
        EXPECT_FALSE(bad.WriteAllBytes("x").success);
        EXPECT_FALSE(bad.ReadAllBytes().success);
        EXPECT_FALSE(bad.Delete().success);
        EXPECT_FALSE(bad.Exists());
    }
    // This is where "../escape" would have landed, one level above the persistent folder.
    EXPECT_FALSE(std::filesystem::exists(root / "escape"));
}

}  // namespace engine
