/*
 * Exercises a store of integer and string settings, first in memory and then through its JSON
 * file. Set calls change memory, Save writes the file and Reload replaces memory with what the
 * file holds. The store is reached through static calls, so the new data root the fixture sets is
 * what keeps one test's values from the next. The damage and failure tests write files directly or
 * inject a fault, then check values, disk contents and captured log lines together.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempRoot.h"
#include "engine/core/LogCapture.h"
#include "engine/storage/Settings.h"

namespace engine {

using SettingsTest = TempRootTest;

TEST_F(SettingsTest, ValuesOfBothKindsWithDefaultsAndDeletion) {
    EXPECT_EQ(Settings::GetInt("coins", 7), 7);
    EXPECT_EQ(Settings::GetString("name", "none"), "none");
    Settings::SetInt("coins", -42);
    // Non-ASCII letters, markup characters and quotes must come back byte for byte; this round
    // trip stays in memory.
    Settings::SetString("name", "Ngọc <&> \"x\"");
    EXPECT_EQ(Settings::GetInt("coins"), -42);
    EXPECT_EQ(Settings::GetString("name"), "Ngọc <&> \"x\"");
    // A value of the other kind reads as the default and is replaced by a set.
    EXPECT_EQ(Settings::GetString("coins", "d"), "d");
    EXPECT_EQ(Settings::GetInt("name", 5), 5);
    Settings::SetString("coins", "many");
    EXPECT_EQ(Settings::GetInt("coins", 1), 1);
    EXPECT_EQ(Settings::GetString("coins"), "many");

    EXPECT_TRUE(Settings::HasKey("name"));
    Settings::DeleteKey("name");
    // Deleting a key that was never set must be harmless.
    Settings::DeleteKey("never-there");
    EXPECT_FALSE(Settings::HasKey("name"));
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("coins"));
}

TEST_F(SettingsTest, SaveWritesOneJsonFileThatAReloadReads) {
    Settings::SetInt("player_gem", 50);
    Settings::SetString("door", "open");
    Settings::SetInt("gone", 1);
    ASSERT_TRUE(Settings::Save());
    Settings::DeleteKey("gone");
    Settings::SetInt("unsaved", 3);
    Settings::Reload();  // drops what was not saved
    EXPECT_EQ(Settings::GetInt("player_gem"), 50);
    EXPECT_EQ(Settings::GetString("door"), "open");
    // The deletion was not saved either, so the key comes back from the file.
    EXPECT_TRUE(Settings::HasKey("gone"));
    EXPECT_FALSE(Settings::HasKey("unsaved"));

    // Parsing the file here checks the disk itself, independently of the store's own loader.
    nlohmann::json doc = nlohmann::json::parse(ReadText(Settings::FilePath()));
    EXPECT_EQ(doc, (nlohmann::json{{"player_gem", 50}, {"door", "open"}, {"gone", 1}}));
    // The exact listing also proves that saving leaves no temporary file beside the real one.
    EXPECT_EQ(FilesIn(root / "data"), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, MovingTheRootReadsThatFoldersSettings) {
    Settings::SetInt("a", 1);
    ASSERT_TRUE(Settings::Save());
    // The second root lies inside the first, so the fixture's cleanup removes both.
    const std::filesystem::path other = root / "other";
    Paths::SetRoot(other);
    // No Reload is called: changing the root alone must make the store drop the old folder's
    // values.
    EXPECT_FALSE(Settings::HasKey("a"));
    Settings::SetInt("b", 2);
    ASSERT_TRUE(Settings::Save());
    Paths::SetRoot(root);
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_FALSE(Settings::HasKey("b"));
}

TEST_F(SettingsTest, MissingFileStartsEmptyWithOneLogLine) {
    LogCapture capture;
    // The new root has no settings file yet, so this takes the missing-file path.
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("x"));
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// Every damaged file is kept under a name of its own; none replaces an earlier copy.
TEST_F(SettingsTest, UnreadableFilesStartEmptyAndAreEachKeptAside) {
    // An array and a bare string are valid JSON but not an object, so they count as damaged too.
    // The explicit lengths keep the embedded NUL bytes, where a plain literal would stop: the last
    // is 8 + 1 + 8 = 17 bytes.
    const std::vector<std::string> broken = {"{not json", "[1, 2]", "\"text\"",
                                             std::string("\0\1", 2),
                                             std::string("{\"x\": 1}\0{\"y\": 2}", 17)};
    const std::filesystem::path data = root / "data";
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const std::string& text = broken[i];
        SCOPED_TRACE(text);
        // The first copy has no number and the second ends in ".2", so i = 4 gives
        // "settings.json.unreadable.5".
        const std::string kept =
            "settings.json.unreadable" + (i == 0 ? "" : "." + std::to_string(i + 1));
        WriteText(Settings::FilePath(), text);
        // Capturing starts just before the reload, so the count below covers that reload alone.
        LogCapture capture;
        Settings::Reload();
        // From the second round on, an "x" saved by the round before must not linger. The last
        // text also begins with a complete object holding "x", which must not be accepted on its
        // own.
        EXPECT_FALSE(Settings::HasKey("x"));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(capture.Lines()[0].text.find("the old file is kept as " + kept),
                  std::string::npos)
            << capture.Lines()[0].text;
        Settings::SetInt("x", 1);
        EXPECT_TRUE(Settings::Save());
        // Rereads all the copies made so far, so a later round that overwrote an earlier copy
        // fails here.
        for (std::size_t k = 0; k <= i; ++k)
            EXPECT_EQ(ReadText(data / ("settings.json.unreadable" +
                                       (k == 0 ? "" : "." + std::to_string(k + 1)))),
                      broken[k]);
    }
}

TEST_F(SettingsTest, ADamagedFileThatCannotBeKeptIsNotCalledKept) {
    const std::filesystem::path data = root / "data";
    // WriteText creates no folders, so the data folder must exist before the copies go in.
    std::filesystem::create_directories(data);
    WriteText(data / "settings.json.unreadable", "old");
    // Numbers 2 to 1000 make 999 files; with the unnumbered one that is 1000 copies, the limit
    // named in the warning.
    for (int n = 2; n <= 1000; ++n)
        WriteText(data / ("settings.json.unreadable." + std::to_string(n)), "old");
    WriteText(Settings::FilePath(), "{damaged");
    LogCapture capture;
    Settings::Reload();
    ASSERT_EQ(capture.Lines().size(), 1u);
    const std::string warning = capture.Lines()[0].text;
    EXPECT_EQ(warning.find("the old file is kept"), std::string::npos) << warning;
    EXPECT_NE(warning.find("could not be kept (1000 damaged copies are kept already)"),
              std::string::npos)
        << warning;
    // With no free name left, the damaged file stays where it was and the last copy is not
    // overwritten.
    EXPECT_EQ(ReadText(Settings::FilePath()), "{damaged");
    EXPECT_EQ(ReadText(data / "settings.json.unreadable.1000"), "old");
}

TEST_F(SettingsTest, ValuesOfOtherKindsInTheFileAreDropped) {
    WriteText(Settings::FilePath(), R"({"i": 3, "s": "t", "f": 1.5, "b": true, "o": {}})");
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("i"), 3);
    EXPECT_EQ(Settings::GetString("s"), "t");
    EXPECT_FALSE(Settings::HasKey("f"));
    EXPECT_FALSE(Settings::HasKey("b"));
    EXPECT_FALSE(Settings::HasKey("o"));
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileAndTheValuesAndRetries) {
    Settings::SetInt("v", 1);
    ASSERT_TRUE(Settings::Save());
    Settings::SetInt("v", 2);
    // The fault is set after the first good save, so there is an old file to preserve.
    AtomicFile::InjectFault(AtomicFileFault::DiskFull);
    LogCapture capture;
    EXPECT_FALSE(Settings::Save());
    EXPECT_TRUE(capture.Contains("No space left on device"));
    EXPECT_EQ(Settings::GetInt("v"), 2);
    EXPECT_EQ(nlohmann::json::parse(ReadText(Settings::FilePath()))["v"], 1);
    // Nothing clears the fault in between: it must hit one save only, and the retry must still
    // know that v = 2 is unwritten.
    EXPECT_TRUE(Settings::Save());
    EXPECT_EQ(nlohmann::json::parse(ReadText(Settings::FilePath()))["v"], 2);
}

}  // namespace engine
