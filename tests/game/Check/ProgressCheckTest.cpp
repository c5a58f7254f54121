#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/AssetLibrary.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/SceneLoader.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressCheck.h"
#include "game/Module/Item.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"

namespace progress_check_test {

// A tappable class that nobody taught the checker about.
class Lever : public Item {
  public:
    bool isPulled = false;
};

}  // namespace progress_check_test

KEYHOLE_REFLECT(progress_check_test::Lever, Item, FIELD(isPulled))

namespace {

const std::string kHouses = std::string(KEYHOLE_SOURCE_DIR) + "/tests/game/Check/houses/";

// The progress lines for the content in `dir` (warnings after the problems), walked with safe
// moves taken at once or not.
std::vector<std::string> Check(const std::string& dir, bool takeSafeMovesAtOnce = true,
                               std::size_t maxStates = 1000000) {
    ProgressExplorer::Limits& limits = ProgressCheck::Limits();
    const ProgressExplorer::Limits saved = limits;
    limits.takeSafeMovesAtOnce = takeSafeMovesAtOnce;
    limits.maxStates = maxStates;
    engine::AssetLibrary assets(dir + "/assets");
    engine::SceneLoader scenes(dir, assets);
    engine::ContentCheckContext context{dir, {ProgressCheck::kScene}, assets, scenes};
    std::vector<engine::ContentProblem> problems;
    ProgressCheck::Run(context, problems);
    limits = saved;
    std::vector<std::string> lines = engine::ProblemLines(problems);
    for (const std::string& w : engine::ProblemLines(ProgressCheck::Warnings()))
        lines.push_back("warning: " + w);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The lines without the moves that lead there (walks of a large house may find other ways).
std::string Findings(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l.substr(0, l.find(", after: ")) + "\n";
    return out;
}

struct House {
    const char* name;
    std::vector<std::string> lines;
};

// Each small house is reported line by line, the same whether safe moves are taken at once or
// every move is a choice.
TEST(ProgressCheck, SmallHousesReportTheirFaultsWithTheirPaths) {
    const std::string at = "scenes/Gameplay.json: object '";
    const std::vector<House> houses = {
        {"DeadEnd",
         {at + "Rooms/Hall/StudyDoor': dead end: the end can no longer be reached, after: take "
               "Picture at Rooms/Hall/Picture; use Picture on Rooms/Hall/StudyDoor"}},
        {"Unobtainable",
         {at + "Rooms/Study/Safe/Open/Way': the end can never be reached from a new game",
          "scenes/Gameplay.json: item 'Key' (items/Key.json) can never be obtained",
          at + "Rooms/Lock': puzzle 'Lock' can never be reached",
          at + "Rooms/Study': room 'Study' is never entered",
          at + "Rooms/Lock': room 'Lock' is never entered",
          "warning: " + at +
              "Hints/Hall': hint 'hints/FindKey.json' is offered in room 'Hall' when its item "
              "can no longer be obtained from the start of a new game"}},
        // Its letter is a page, read where it lies: never taken, and not reported.
        {"Cycle",
         {at + "Rooms/Red/Way': the end can never be reached from a new game",
          at + "Rooms/Blue/RedKey': item 'RedKey' (items/RedKey.json) can never be obtained",
          at + "Rooms/Red/BlueKey': item 'BlueKey' (items/BlueKey.json) can never be obtained",
          at + "Rooms/Red': room 'Red' is never entered",
          at + "Rooms/Blue': room 'Blue' is never entered"}},
        // A hatch into a cellar with no way back.
        {"OneWay",
         {at + "Rooms/Cellar': dead end: the end can no longer be reached, after: take Key at "
               "Rooms/Hall/Key; use Key on Rooms/Hall/StudyDoor; open Rooms/Hall/StudyDoor/Leaf; "
               "go to Rooms/Cellar"}},
        // The study's hint to find the hall's key is offered to a player who opens the study
        // before taking the key, though taking the key at once is never wrong.
        {"HintLater", {}},
        // The hall lock's note lies behind the study door, which wants the hall's key: a
        // player can open the lock before the note can be read. The study's lock names no clue.
        {"Clues",
         {at + "Rooms/Study/Note': clue of puzzle 'HallLock' is out of sight while the puzzle can "
               "be solved from the start of a new game",
          at + "Rooms/Study/StudyLock': code lock 'StudyLock' (SwitchPuzzle) declares no clue: a "
               "PuzzleClue names the objects that show its answer"}},
    };
    for (const House& house : houses) {
        SCOPED_TRACE(house.name);
        EXPECT_EQ(Joined(Check(kHouses + house.name)), Joined(house.lines));
        // Walked as choices, a shorter way may lead to the same dead end.
        EXPECT_EQ(Findings(Check(kHouses + house.name, false)), Findings(house.lines));
    }
}

// Problems only: the house's hints may draw warnings.
std::string Problems(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        if (!l.starts_with("warning: ")) out += l + "\n";
    return out;
}

// (Walked with every move a choice the whole house is past the bound; the small houses above
// hold both walks to the same findings.)
TEST(ProgressCheck, TheDemoHouseCanAlwaysBeFinished) {
    EXPECT_EQ(Problems(Check(std::string(KEYHOLE_SOURCE_DIR) + "/content")), "");
    EXPECT_TRUE(ProgressCheck::Last().complete);
}

TEST(ProgressCheck, AHouseTooLargeForTheBoundSaysSoInsteadOfGuessing) {
    const std::vector<std::string> lines = Check(kHouses + "DeadEnd", false, 2);
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_NE(lines[0].find("progress not checked: the house has more than 2 states"),
              std::string::npos)
        << lines[0];
}

// Also: a coin under a table's close-up (hidden until the table is tapped) can be taken.
TEST(ProgressCheck, APlacedClassWithoutADeclarationIsReported) {
    testing_support::ScratchFolder f;
    f.Write("assets/items/Coin.json", R"({"type": "CollectionItemData", "strId": "Coin"})");
    f.Write("scenes/Gameplay.json", R"({"objects": [
      { "name": "Rooms", "components": [ { "type": "TheRoomManager", "ListAllRoom": ["Rooms/Hall#Room"] } ],
        "children": [ { "name": "Hall", "components": [ { "type": "Room" } ], "children": [
          { "name": "Lever", "components": [ { "type": "Lever" } ] },
          { "name": "Table", "components": [ { "type": "Item", "thisItemCameraControl":
              { "thisItemCamera": "Rooms/Hall/Table/CloseUp#Camera" } } ], "children": [
            { "name": "CloseUp", "active": false, "components": [ { "type": "Camera" } ],
              "children": [ { "name": "Coin", "components": [
                { "type": "CollectionItem", "_data": "items/Coin.json" } ] } ] } ] },
          { "name": "Way", "components": [ { "type": "GoToOutro" } ] } ] } ] } ]})");
    EXPECT_EQ(Joined(Check(f.Path().string())),
              "scenes/Gameplay.json: object 'Rooms/Hall/Lever': 'Lever' can change progress but "
              "has no progress declaration\n");
}

TEST(ProgressCheck, KeyholeCheckWalksByDefaultAndAnOptionTurnsItOff) {
    testing_support::ScratchFolder f;
    const std::string cycle = kHouses + "Cycle";
    testing_support::ProgramRun on =
        testing_support::RunProgram("keyhole-check", {cycle}, f.Path().string());
    EXPECT_EQ(on.exitCode, 1);
    EXPECT_NE(on.out.find("item 'RedKey' (items/RedKey.json) can never be obtained"),
              std::string::npos)
        << on.out;
    testing_support::ProgramRun off =
        testing_support::RunProgram("keyhole-check", {"--no-progress", cycle}, f.Path().string());
    EXPECT_EQ(off.exitCode, 0) << off.out << off.err;
    EXPECT_EQ(off.out, "");
}

}  // namespace
