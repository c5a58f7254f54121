/*
 * Checks the XML text form of the player record: which elements are written and in what order,
 * which values a read restores, and which texts are refused. The tests work on records and strings
 * in memory through SerializePlayerData and DeserializePlayerData, with no manager, world or save
 * file. Elements flattens a document into path=text lines, so a whole layout can be compared as
 * one list. A refused text gives a null record and a message in the error string, so the reading
 * tests assert the pointer before they use it.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "game/Manager/TheDataManager.h"
#include "game/Module/TheEventManager.h"

namespace {

using PlayerData = TheDataManager::ThePlayerData;

/// Every element of the document below the root as "path=text", in document order.
std::vector<std::string> Elements(const std::string& xml) {
    pugi::xml_document doc;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this function has
    // to return a vector.
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    std::vector<std::string> out;
    struct Walker : pugi::xml_tree_walker {
        std::vector<std::string>* out = nullptr;
        std::vector<std::string> path;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) return true;
            // depth() is 0 for a child of the root, so cutting the path to that length drops what
            // an earlier sibling or deeper node left. For a string under ListPuzzle24GemID the
            // depth is 2: two parts stay and the name becomes the third.
            path.resize(static_cast<std::size_t>(depth()));
            path.push_back(node.name());
            std::string joined;
            for (const std::string& part : path) joined += (joined.empty() ? "" : "/") + part;
            // text() gives the node's own character data, so an element that holds just other
            // elements ends in a bare "=", such as "thisGameConfig=".
            out->push_back(joined + "=" + node.text().get());
            return true;
        }
    } walker;
    walker.out = &out;
    doc.document_element().traverse(walker);
    return out;
}

class PlayerDataDocumentTest : public ::testing::Test {
  protected:
    // The event hub is static, so handlers left by one test would still be there in the next.
    void TearDown() override { TheEventManager::ClearAllForTests(); }
};

TEST_F(PlayerDataDocumentTest, NewRecordAfterInitHasTheSavedLayout) {
    PlayerData data;
    data.Init();
    const std::string xml = TheDataManager::SerializePlayerData(data);
    // rfind with position 0 can match at the start alone, which makes this a prefix check: nothing
    // may stand before the declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ThePlayerData ", 0), 0u);
    EXPECT_NE(xml.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
              std::string::npos);
    EXPECT_NE(xml.find("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""), std::string::npos);
    EXPECT_NE(xml.substr(0, 3), "\xEF\xBB\xBF");
    // The comparison is by position, so an added, missing or moved element fails it as much as a
    // wrong value. The five blank strings are the default puzzle list, written out one by one.
    const std::vector<std::string> expected = {
        "iPlayingTime=0",
        "isAutoSave=true",
        "bSoundMuted=false",
        "bMusicMuted=false",
        "isVibration=false",
        "isStatingGameGift=false",
        "strPLAYER_NAME=PLAYER NAME",
        "strPlayerCountry=vietnam",
        "iGem=8",
        "iCurrentRoom=0",
        "iPlayerScore=0",
        "isCompletedGame=false",
        "iCurrentLevel=0",
        "isRemovedAd=false",
        "iScreenshotIndex=1",
        "ListPlayerCollectionItem=",
        "ListPlayerUsedItem=",
        "thisTheStatusOfPuzzles=",
        "thisTheStatusOfPuzzles/ListUnlockedPuzzleID=",
        "thisRoomChacterPos=",
        "thisRoomChacterPos/LIST_POS=",
        "thisTheShowedHint=",
        "thisTheShowedHint/LIST_FINDING_HINT_SHOWED=",
        "thisTheShowedHint/LIST_USING_HINT_SHOWED=",
        "thisTheShowedHint/LIST_PUZZLE_HINT_SHOWED=",
        "thisStringData=",
        "thisStringData/ListPuzzle24GemID=",
        "thisStringData/ListPuzzle24GemID/string=",
        "thisStringData/ListPuzzle24GemID/string=",
        "thisStringData/ListPuzzle24GemID/string=",
        "thisStringData/ListPuzzle24GemID/string=",
        "thisStringData/ListPuzzle24GemID/string=",
        "thisUnlockedRoomManager=",
        "thisUnlockedRoomManager/ListUnlockedRoom=",
        "thisGameConfig=",
        "thisGameConfig/iHintGemPrice=4",
        "thisGameConfig/iAdToGoldForFree=4",
        "thisGameConfig/iSkipPuzzlePrice=39",
    };
    EXPECT_EQ(Elements(xml), expected);
}

TEST_F(PlayerDataDocumentTest, RecordBeforeInitWritesNoCountry) {
    PlayerData data;
    const std::vector<std::string> elements = Elements(TheDataManager::SerializePlayerData(data));
    EXPECT_EQ(elements[6], "strPLAYER_NAME=Player");
    // The unset country gives no element at all, not an empty one, so iGem moves up from index 8
    // to index 7.
    EXPECT_EQ(elements[7], "iGem=8");
}

TEST_F(PlayerDataDocumentTest, WrittenRecordReadsBackEqualFieldByField) {
    PlayerData data;
    // Each value from here on differs from what a new record holds after Init, so a field skipped
    // by the writer or the reader cannot pass by keeping its default.
    data.iPlayingTime = 3;
    data.isAutoSave = false;
    data.bSoundMuted = true;
    data.bMusicMuted = true;
    data.isVibration = true;
    data.isStatingGameGift = true;
    // The ampersand and angle brackets have to be escaped in the text and restored by the reader.
    data.strPLAYER_NAME = "Ana & <Bo>";
    data.strPlayerCountry = "";
    data.iGem = -5;
    data.iCurrentRoom = 4;
    // The largest 32-bit signed value; one more would overflow.
    data.iPlayerScore = 2147483647;
    data.isCompletedGame = true;
    data.iCurrentLevel = 2;
    data.isRemovedAd = true;
    data.iScreenshotIndex = 9;
    data.ListPlayerCollectionItem = {"key_b", "key_a"};
    data.ListPlayerUsedItem = {"Key_A", "key_a "};
    data.thisTheStatusOfPuzzles.ListUnlockedPuzzleID = {"p2", "p1"};
    // Room 1 stands before room 0 so that list order matters, and the floats include one with no
    // exact binary form (0.1) and very small and large ones that may be written with an exponent.
    data.thisRoomChacterPos.LIST_POS = {{1, {0.1f, -2.5f}}, {0, {1e-7f, 3e8f}}};
    data.thisTheShowedHint.LIST_FINDING_HINT_SHOWED = {"f"};
    data.thisTheShowedHint.LIST_USING_HINT_SHOWED = {"u1", "u2"};
    data.thisTheShowedHint.LIST_PUZZLE_HINT_SHOWED = {"p"};
    // The blank entry in the middle must keep its place, or "c" would move from index 2 to index
    // 1.
    data.thisStringData.ListPuzzle24GemID = {"a", "", "c"};
    data.thisUnlockedRoomManager.ListUnlockedRoom = {"Kitchen", "Hall"};
    data.thisGameConfig = {1, 2, 3};
    // A run-time listener is not part of the document, so the record read back must have none.
    data.OnPlayerGemChanged.push_back([] {});

    std::string error;
    std::unique_ptr<PlayerData> back =
        TheDataManager::DeserializePlayerData(TheDataManager::SerializePlayerData(data), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->SameSavedFields(data));
    EXPECT_TRUE(back->OnPlayerGemChanged.empty());
    // The comparison itself notices a change in a nested list.
    back->thisRoomChacterPos.LIST_POS[1].vCharacterPos.y = 0;
    // Entry 1 is the one for room 0, whose y was 3e8 before it was set to 0.
    EXPECT_FALSE(back->SameSavedFields(data));
}

TEST_F(PlayerDataDocumentTest, ReaderKeepsDefaultsForMissingParts) {
    std::string error;
    // As the standard serializer writes it, but without the price block and the five strings.
    std::unique_ptr<PlayerData> data = TheDataManager::DeserializePlayerData(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<ThePlayerData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
        "  <iPlayingTime>2</iPlayingTime>\r\n  <iGem>120</iGem>\r\n"
        "  <thisStringData />\r\n</ThePlayerData>",
        error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->iPlayingTime, 2);
    EXPECT_EQ(data->iGem, 120);
    EXPECT_EQ(data->strPLAYER_NAME, "Player");
    // A missing element leaves the country unset, which is not the same as an empty string.
    EXPECT_FALSE(data->strPlayerCountry.has_value());
    EXPECT_EQ(data->thisGameConfig.iHintGemPrice, 4);
    EXPECT_EQ(data->thisGameConfig.iAdToGoldForFree, 4);
    EXPECT_EQ(data->thisGameConfig.iSkipPuzzlePrice, 39);
    // thisStringData is present here but has no list inside, and that also leaves the five blank
    // strings in place.
    EXPECT_EQ(data->thisStringData.ListPuzzle24GemID, std::vector<std::string>(5));

    data = TheDataManager::DeserializePlayerData(
        "<ThePlayerData><thisStringData><ListPuzzle24GemID><string>x</string><string/>"
        "</ListPuzzle24GemID></thisStringData></ThePlayerData>",
        error);
    ASSERT_TRUE(data) << error;
    // A list that is present replaces the default five entries instead of adding to them: two
    // strings in, two out, with the self-closed one read as an empty entry.
    EXPECT_EQ(data->thisStringData.ListPuzzle24GemID, (std::vector<std::string>{"x", ""}));
}

TEST_F(PlayerDataDocumentTest, ReaderRefusesWhatTheGameCannotRead) {
    // In order: no document, no markup, an unclosed root, another root name, a word where a number
    // belongs, and a word that is not a boolean.
    for (const char* text : {"", "not xml", "<ThePlayerData>", "<PlayerData/>",
                             "<ThePlayerData><iGem>lots</iGem></ThePlayerData>",
                             "<ThePlayerData><isRemovedAd>yes</isRemovedAd></ThePlayerData>"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(TheDataManager::DeserializePlayerData(text, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
