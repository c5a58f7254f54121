// Save write and load of a well-filled player record, against pugixml alone building and printing
// the same document.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/reflect/XmlRecord.h"
#include "engine/storage/Paths.h"
#include "engine/storage/ProtectedFileStore.h"
#include "game/Manager/TheDataManager.h"

namespace {

using PlayerData = TheDataManager::ThePlayerData;

// Every benchmark here starts from this record, so their figures refer to the same amount of data.
// Fields not set here keep their defaults.
PlayerData FilledRecord() {
    PlayerData data;
    data.iPlayingTime = 12;
    data.strPlayerCountry = "vietnam";
    // Odd numbers go to the used items and even ones to the collection, 100 entries each.
    for (int i = 0; i < 200; ++i) {
        (i % 2 ? data.ListPlayerUsedItem : data.ListPlayerCollectionItem)
            .push_back("item_" + std::to_string(i));
    }
    for (int i = 0; i < 60; ++i) {
        data.thisTheStatusOfPuzzles.ListUnlockedPuzzleID.push_back("puzzle_" + std::to_string(i));
    }
    // Deals the hints out in turn: 34 to the finding list (0, 3, up to 99) and 33 to each of the
    // other two.
    for (int i = 0; i < 100; ++i) {
        std::vector<std::string>& list =
            i % 3 == 0   ? data.thisTheShowedHint.LIST_FINDING_HINT_SHOWED
            : i % 3 == 1 ? data.thisTheShowedHint.LIST_USING_HINT_SHOWED
                         : data.thisTheShowedHint.LIST_PUZZLE_HINT_SHOWED;
        list.push_back("hint_" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i)
        data.thisUnlockedRoomManager.ListUnlockedRoom.push_back("Room" + std::to_string(i));
    return data;
}

/// A private data root for the run, removed at the end.
struct BenchRoot {
    std::filesystem::path dir;
    // mkdtemp replaces the X characters inside `pattern` itself, so the string must be writable
    // and end in them. The root is set here, so a BenchRoot has to exist before anything in the
    // benchmark saves or loads.
    BenchRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "keyhole-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        engine::Paths::SetRoot(dir);
        engine::Log::SetPlatformSinkEnabled(false);
    }
    ~BenchRoot() {
        // With an error code remove_all reports a failed removal instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The text child is added even when `text` is empty, unlike in AddList, where an empty entry
// becomes a `string` element without a child. The two cases can print differently, and the output
// is compared as a string.
void AddText(pugi::xml_node parent, const char* name, const char* text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text);
}

void AddList(pugi::xml_node parent, const char* name, const std::vector<std::string>& list) {
    pugi::xml_node node = parent.append_child(name);
    for (const std::string& entry : list) {
        pugi::xml_node child = node.append_child("string");
        if (!entry.empty()) child.append_child(pugi::node_pcdata).set_value(entry.c_str());
    }
}

/// The same document written field by field with pugixml alone.
std::string PugixmlAlone(const PlayerData& d) {
    // The order of the elements below matters, because BM_XmlWrite_PugixmlAlone compares the
    // printed text with the record writer's character by character. A field added to the player
    // data needs its line here at the matching place.
    pugi::xml_document doc;
    pugi::xml_node root = engine::XmlRecord::BeginDocument(doc, "ThePlayerData");
    auto num = [&](const char* name, int v) { AddText(root, name, std::to_string(v).c_str()); };
    auto flag = [&](const char* name, bool v) { AddText(root, name, v ? "true" : "false"); };
    num("iPlayingTime", d.iPlayingTime);
    flag("isAutoSave", d.isAutoSave);
    flag("bSoundMuted", d.bSoundMuted);
    flag("bMusicMuted", d.bMusicMuted);
    flag("isVibration", d.isVibration);
    flag("isStatingGameGift", d.isStatingGameGift);
    AddText(root, "strPLAYER_NAME", d.strPLAYER_NAME.c_str());
    // Without a value the element is left out altogether, not written empty.
    if (d.strPlayerCountry) AddText(root, "strPlayerCountry", d.strPlayerCountry->c_str());
    num("iGem", d.iGem);
    num("iCurrentRoom", d.iCurrentRoom);
    num("iPlayerScore", d.iPlayerScore);
    flag("isCompletedGame", d.isCompletedGame);
    num("iCurrentLevel", d.iCurrentLevel);
    flag("isRemovedAd", d.isRemovedAd);
    num("iScreenshotIndex", d.iScreenshotIndex);
    AddList(root, "ListPlayerCollectionItem", d.ListPlayerCollectionItem);
    AddList(root, "ListPlayerUsedItem", d.ListPlayerUsedItem);
    AddList(root.append_child("thisTheStatusOfPuzzles"), "ListUnlockedPuzzleID",
            d.thisTheStatusOfPuzzles.ListUnlockedPuzzleID);
    // LIST_POS is written as an empty element without looking at the record, which fits because
    // FilledRecord adds no positions.
    root.append_child("thisRoomChacterPos").append_child("LIST_POS");
    pugi::xml_node hints = root.append_child("thisTheShowedHint");
    AddList(hints, "LIST_FINDING_HINT_SHOWED", d.thisTheShowedHint.LIST_FINDING_HINT_SHOWED);
    AddList(hints, "LIST_USING_HINT_SHOWED", d.thisTheShowedHint.LIST_USING_HINT_SHOWED);
    AddList(hints, "LIST_PUZZLE_HINT_SHOWED", d.thisTheShowedHint.LIST_PUZZLE_HINT_SHOWED);
    AddList(root.append_child("thisStringData"), "ListPuzzle24GemID",
            d.thisStringData.ListPuzzle24GemID);
    AddList(root.append_child("thisUnlockedRoomManager"), "ListUnlockedRoom",
            d.thisUnlockedRoomManager.ListUnlockedRoom);
    pugi::xml_node config = root.append_child("thisGameConfig");
    AddText(config, "iHintGemPrice", std::to_string(d.thisGameConfig.iHintGemPrice).c_str());
    AddText(config, "iAdToGoldForFree", std::to_string(d.thisGameConfig.iAdToGoldForFree).c_str());
    AddText(config, "iSkipPuzzlePrice", std::to_string(d.thisGameConfig.iSkipPuzzlePrice).c_str());
    return engine::XmlRecord::Print(doc);
}

void BM_XmlWrite_Record(benchmark::State& state) {
    const PlayerData data = FilledRecord();
    for (auto _ : state) benchmark::DoNotOptimize(TheDataManager::SerializePlayerData(data));
}
BENCHMARK(BM_XmlWrite_Record);

void BM_XmlWrite_PugixmlAlone(benchmark::State& state) {
    const PlayerData data = FilledRecord();
    // Both ways must give the same text before the timing means anything. The check runs once,
    // outside the loop, so it costs the measurement nothing.
    if (PugixmlAlone(data) != TheDataManager::SerializePlayerData(data)) {
        state.SkipWithError("the two documents differ");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PugixmlAlone(data));
}
BENCHMARK(BM_XmlWrite_PugixmlAlone);

void BM_XmlRead_Record(benchmark::State& state) {
    // The text is made once ahead of the loop, so only the reading is timed.
    const std::string text = TheDataManager::SerializePlayerData(FilledRecord());
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(TheDataManager::DeserializePlayerData(text, error));
    }
}
BENCHMARK(BM_XmlRead_Record);

void BM_XmlRead_PugixmlAloneParse(benchmark::State& state) {
    const std::string text = TheDataManager::SerializePlayerData(FilledRecord());
    for (auto _ : state) {
        // A new document for each pass puts its setup and the freeing of its nodes into the time,
        // much as the record reader has to build and drop its result.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
}
BENCHMARK(BM_XmlRead_PugixmlAloneParse);

/// The whole save as the game does it: the document, sealed from memory in an atomic replace
/// with its syncs.
void BM_SaveWrite(benchmark::State& state) {
    // Declared first so that it is destroyed last: the folder is still there while the manager
    // goes. Its constructor also has to set the root before the manager writes.
    BenchRoot root;
    TheDataManager manager;
    manager.PLAYER_DATA = std::make_unique<PlayerData>(FilledRecord());
    for (auto _ : state) manager.WritePlayerData();
    // The loop does not look at how a write went, so the file is read back once afterwards to show
    // that a save really reached the disk.
    if (!manager.savePlayerDataFile.ReadAllBytes().success) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

/// The sealed atomic replace alone (encryption, temp file, syncs, rename).
void BM_ProtectedWrite(benchmark::State& state) {
    BenchRoot root;
    // Serialised ahead of the loop, so the difference between this figure and BM_SaveWrite is
    // roughly the cost of producing the document.
    const std::string text = TheDataManager::SerializePlayerData(FilledRecord());
    engine::ProtectedFileStore store("playerdata1");
    for (auto _ : state) {
        if (!store.WriteAllBytes(text).success) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_ProtectedWrite)->Unit(benchmark::kMicrosecond);

/// The load as the game does it: open the sealed file and read the record.
void BM_SaveLoad(benchmark::State& state) {
    BenchRoot root;
    TheDataManager manager;
    manager.PLAYER_DATA = std::make_unique<PlayerData>(FilledRecord());
    // Puts one save on disk for the loop to read; it is not part of the timing.
    manager.WritePlayerData();
    for (auto _ : state) {
        // The record belongs to this pass and is freed at its end, so the time includes its
        // destruction. A null pointer means that the load failed.
        std::unique_ptr<PlayerData> data = manager.ReadPlayerData();
        if (!data) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
