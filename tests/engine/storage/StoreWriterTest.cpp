#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TempRoot.h"
#include "engine/core/MainThread.h"
#include "engine/storage/ProtectedFileStore.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoreWriter.h"

namespace engine {

class StoreWriterTest : public TempRootTest {
  protected:
    void SetUp() override {
        TempRootTest::SetUp();
        MainThread::SetMainThread();
    }
    void TearDown() override {
        StoreWriter::Hold(false);
        StoreWriter::Flush();
        TempRootTest::TearDown();
    }
    static std::string Read(const ProtectedFileStore& file) {
        // The store's own reader: it waits for queued writes first.
        StoreReadResult read = file.ReadAllBytes();
        return read.success ? std::string(read.bytes.begin(), read.bytes.end()) : "<none>";
    }
    /// A background write whose outcome is kept in `told` as "NAME:ok" or "NAME:failed".
    void Write(const ProtectedFileStore& file, const std::string& bytes) {
        file.WriteInBackground(bytes, life, [this, bytes](const StoreResult& result) {
            told.push_back(bytes + (result.success ? ":ok" : ":failed"));
            onMainThread = onMainThread && MainThread::IsMainThread();
        });
    }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
    LifeToken life = owner;
    std::vector<std::string> told;
    bool onMainThread = true;
};

// Writes land one after another in the order asked for; only the newest of the last file's
// unstarted writes is made, and every caller hears how it went, on the main thread.
TEST_F(StoreWriterTest, WritesLandInOrderAndTheNewestOfTheLastFileWins) {
    ProtectedFileStore record("playerdata1");
    Settings::SetInt("frame", 1);
    StoreWriter::Hold(true);
    Write(record, "r1");
    Settings::SaveInBackground([this](bool saved) { told.push_back(saved ? "s1:ok" : "s1:no"); });
    Write(record, "r2");
    Write(record, "r3");  // takes r2's place: the settings in between keep their turn
    EXPECT_EQ(StoreWriter::Pending(), 3u);
    EXPECT_FALSE(std::filesystem::exists(record.FullPath()));

    // A kill now leaves nothing; after each write lands, the files are a state the game had.
    ASSERT_TRUE(StoreWriter::LandOneHeld());
    EXPECT_EQ(told, (std::vector<std::string>{"r1:ok"}));
    EXPECT_FALSE(std::filesystem::exists(Settings::FilePath()));
    ASSERT_TRUE(StoreWriter::LandOneHeld());
    EXPECT_NE(ReadText(Settings::FilePath()).find("\"frame\": 1"), std::string::npos);
    EXPECT_EQ(StoreWriter::Pending(), 1u);
    ASSERT_TRUE(StoreWriter::LandOneHeld());
    EXPECT_FALSE(StoreWriter::LandOneHeld());
    EXPECT_EQ(told, (std::vector<std::string>{"r1:ok", "s1:ok", "r2:ok", "r3:ok"}));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(Read(record), "r3");
    EXPECT_EQ(StoreWriter::Pending(), 0u);
}

// A queued write goes where the data folder was when it was asked for, whatever the root is by the
// time the writer gets to it; a direct read or write waits for the queued ones first.
TEST_F(StoreWriterTest, AWriteKeepsThePathsOfWhenItWasAskedForAndDirectUseWaitsForIt) {
    ProtectedFileStore record("playerdata1");
    StoreWriter::Hold(true);
    Write(record, "old root");
    const std::filesystem::path other = root / "other";
    Paths::SetRoot(other);
    StoreWriter::Hold(false);
    ASSERT_TRUE(StoreWriter::Flush());
    EXPECT_FALSE(std::filesystem::exists(other));
    Paths::SetRoot(root);
    EXPECT_EQ(Read(record), "old root");

    Write(record, "queued");
    EXPECT_EQ(Read(record), "queued");
    Write(record, "queued again");
    ASSERT_TRUE(record.WriteAllBytes("direct").success);
    EXPECT_EQ(Read(record), "direct");
    EXPECT_EQ(told, (std::vector<std::string>{"old root:ok", "queued:ok", "queued again:ok"}));
}

// A failed write is told to its caller on the main thread and leaves the old contents; a caller
// gone by then is not called. Unsaved settings stay unsaved, so the next save writes them.
TEST_F(StoreWriterTest, AFailureComesBackToTheMainThreadAndKeepsTheOldContents) {
    ProtectedFileStore record("playerdata1");
    Write(record, "first");
    ASSERT_TRUE(StoreWriter::Flush());
    AtomicFile::InjectFault(AtomicFileFault::SyncFails);
    Write(record, "second");
    ASSERT_TRUE(StoreWriter::Flush());
    EXPECT_EQ(told, (std::vector<std::string>{"first:ok", "second:failed"}));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(Read(record), "first");

    AtomicFile::InjectFault(AtomicFileFault::DiskFull);
    Write(record, "unheard");
    owner.reset();
    ASSERT_TRUE(StoreWriter::Flush());
    EXPECT_EQ(told.size(), 2u);

    Settings::SetInt("coins", 7);
    AtomicFile::InjectFault(AtomicFileFault::FailBeforeRename);
    bool saved = true;
    Settings::SaveInBackground([&](bool ok) { saved = ok; });
    ASSERT_TRUE(StoreWriter::Flush());
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(Settings::FilePath()));
    Settings::SaveInBackground([&](bool ok) { saved = ok; });
    ASSERT_TRUE(StoreWriter::Flush());
    EXPECT_TRUE(saved);
    EXPECT_NE(ReadText(Settings::FilePath()).find("\"coins\": 7"), std::string::npos);
}

}  // namespace engine
