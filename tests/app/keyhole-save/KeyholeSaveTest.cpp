/*
 * Runs the keyhole-save command-line tool as a separate process and checks its exit codes, its two
 * output streams and the files it leaves. Save builds the argument list with the scratch data
 * folder in front, spawns the tool, waits, and reads back both streams. The tests create, dump,
 * import, reset and damage a save, and check that refused commands leave an existing save alone.
 * Exit code 1 stands for a refused or failed command and 2 for a wrong command line.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/DataFolderLock.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started, and is set to -1 when a signal ended it, so it
    // matches no expected code.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs keyhole-save on the scratch data folder, without a shell.
class KeyholeSaveTest : public ::testing::Test {
  protected:
    ToolRun Save(std::vector<std::string> args) {
        // Placed before the caller's arguments, so a --data-dir among those is the second one,
        // which a usage case relies on.
        args.insert(args.begin(), {std::string(KEYHOLE_BIN_DIR) + "/keyhole-save", "--data-dir",
                                   (scratch.Path() / "data").string()});
        // argv points into the strings of args, so args must not change from here until the tool
        // is started; posix_spawn needs the closing null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = (scratch.Path() / "out.txt").string();
        const std::string errPath = (scratch.Path() / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Files rather than pipes let the parent simply wait, as an unread pipe could fill up and
        // block the tool. O_TRUNC drops the text of the previous run.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        ToolRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = scratch.Read("out.txt");
        run.err = scratch.Read("err.txt");
        return run;
    }
    std::filesystem::path SaveFile() const {
        return scratch.Path() / "data" / "persistent" / "playerdata1";
    }

    testing_support::ScratchFolder scratch;
};

TEST_F(KeyholeSaveTest, NewThenDumpPrintsTheNewRecordDocument) {
    ToolRun run = Save({"check"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no save"), std::string::npos);

    run = Save({"new"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Save({"new"}).exitCode, 1);  // never overwrites a save

    run = Save({"dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 matches only at the start, so nothing may be printed before the XML
    // declaration.
    EXPECT_EQ(run.out.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ThePlayerData ", 0), 0u);
    EXPECT_NE(run.out.find("<strPLAYER_NAME>PLAYER NAME</strPLAYER_NAME>\n"
                           "  <strPlayerCountry>vietnam</strPlayerCountry>\n"
                           "  <iGem>8</iGem>"),
              std::string::npos);
    EXPECT_NE(run.out.find("<iSkipPuzzlePrice>39</iSkipPuzzlePrice>"), std::string::npos);
    // dump prints the document and leaves no plain XML file beside the save.
    EXPECT_FALSE(std::filesystem::exists(SaveFile().parent_path() / "PlayerData.xml"));

    run = Save({"check"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(KeyholeSaveTest, CheckOfACorruptedSaveFailsWithTheErrorText) {
    ASSERT_EQ(Save({"new"}).exitCode, 0);
    std::string bytes = scratch.Read("data/persistent/playerdata1");
    // One flipped bit in the middle keeps the length the same, so the damage shows only in the
    // content.
    bytes[bytes.size() / 2] ^= 0x01;
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << bytes;
    ToolRun run = Save({"check"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("integrity check"), std::string::npos) << run.err;
    EXPECT_EQ(Save({"dump"}).exitCode, 1);
    EXPECT_EQ(scratch.Read("data/persistent/playerdata1"), bytes);  // kept as it was
}

TEST_F(KeyholeSaveTest, ImportStoresAReadableDocumentAndRefusesOthers) {
    const std::filesystem::path good =
        scratch.Write("good.xml",
                      "<ThePlayerData><iGem>77</iGem><ListPlayerCollectionItem><string>key</string>"
                      "</ListPlayerCollectionItem></ThePlayerData>");
    ToolRun run = Save({"import", good.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = Save({"dump"});
    EXPECT_NE(run.out.find("<iGem>77</iGem>"), std::string::npos);
    EXPECT_NE(run.out.find("<string>key</string>"), std::string::npos);
    // The imported document has no country, and import adds no default for it, unlike the new
    // save, which holds vietnam.
    EXPECT_EQ(run.out.find("strPlayerCountry"), std::string::npos);  // written as read

    const std::string before = scratch.Read("data/persistent/playerdata1");
    // A wrong root element, a number field holding text, and broken XML must all end in the same
    // message.
    for (const char* text : {"<Other/>", "<ThePlayerData><iGem>x</iGem></ThePlayerData>", "<"}) {
        SCOPED_TRACE(text);
        const std::filesystem::path bad = scratch.Write("bad.xml", text);
        run = Save({"import", bad.string()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("not a save the game can read"), std::string::npos);
        EXPECT_EQ(scratch.Read("data/persistent/playerdata1"), before);
    }
    EXPECT_EQ(Save({"import", (scratch.Path() / "missing.xml").string()}).exitCode, 1);
}

TEST_F(KeyholeSaveTest, ResetKeepsCoinsAndLeavesThemInTheSave) {
    // iPlayingTime is the part that reset must clear: 3 goes in and 0 comes out, while iGem and
    // isRemovedAd survive.
    const std::filesystem::path rich =
        scratch.Write("rich.xml",
                      "<ThePlayerData><iGem>50</iGem><isRemovedAd>true</isRemovedAd>"
                      "<iPlayingTime>3</iPlayingTime></ThePlayerData>");
    ASSERT_EQ(Save({"import", rich.string()}).exitCode, 0);
    ToolRun run = Save({"reset"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("coins 50, ads removed yes"), std::string::npos) << run.out;
    // The next start finds the kept coins and purchase in the save, and nothing else.
    ToolRun dump = Save({"dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("<iGem>50</iGem>"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("<isRemovedAd>true</isRemovedAd>"), std::string::npos);
    EXPECT_NE(dump.out.find("<iPlayingTime>0</iPlayingTime>"), std::string::npos);
    // The coins are also kept outside the save, in the settings file. The first data is the folder
    // passed to the tool, the second one inside it.
    EXPECT_NE(scratch.Read("data/data/settings.json").find("\"player_gem\": 50"),
              std::string::npos);
}

TEST_F(KeyholeSaveTest, UsageErrorsExitTwoWithOneLineNamingThem) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "a command is needed: new, dump"},
        {{"explode"}, "unknown command 'explode'"},
        {{"import"}, "import needs FILE"},
        {{"dump", "extra"}, "unexpected argument 'extra'"},
        {{"--nope", "dump"}, "unknown option '--nope'"},
        {{"--data-dir", "x", "dump"}, "--data-dir given more than once"},
    };
    for (const Case& c : cases) {
        ToolRun run = Save(c.args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(run.exitCode, 2);
        // The prefix 'keyhole-save: ' is 14 characters long, so the two sides agree only if the
        // message starts with it.
        EXPECT_EQ(run.err, "keyhole-save: " + run.err.substr(14));
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "data"));
}

TEST_F(KeyholeSaveTest, ReadingCommandsCreateNoFolders) {
    EXPECT_EQ(Save({"dump"}).exitCode, 1);
    EXPECT_EQ(Save({"check"}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "data"));
}

// A game running on the folder holds it: the tool says so and writes nothing.
TEST_F(KeyholeSaveTest, WritingCommandsRefuseAFolderInUse) {
    // The lock is held by the test process and the tool is another process, so it meets the same
    // conflict as with a running game.
    engine::DataFolderLock game(scratch.Path() / "data");
    std::string message;
    ASSERT_EQ(game.Acquire(message), engine::DataFolderLock::Status::Held) << message;
    ToolRun run = Save({"new"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("in use by another Keyhole process"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    game.Release();
    // The same command passes once the lock is released, so the lock was the reason for the
    // refusal.
    EXPECT_EQ(Save({"new"}).exitCode, 0);
}

}  // namespace
