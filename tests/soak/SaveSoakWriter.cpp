// save-soak-writer DATA_DIR [SAVES [queued]]: the game's data manager on DATA_DIR, saving back to
// back until killed (or SAVES times; -1: no end). It takes the data folder as the game does, loads
// the save, prints "loaded COINS", then for each write that reported success prints "saved COINS".
// "queued" saves as play does: records handed to the background writer, three at a time before it
// has made them, then a wait for it; "saved COINS" then names the newest. The record's name changes
// length with the coins, so a torn or mixed document cannot pass for a whole one.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "engine/storage/ProtectedFileStore.h"
#include "engine/storage/StoreWriter.h"
#include "game/Manager/TheDataManager.h"
#include "tests/support/SaveSoakRecord.h"

namespace {

// Unbuffered, so every line the parent reads was printed before the next write began.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(1, text.data() + done, text.size() - done);
        if (n <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Say("usage: save-soak-writer DATA_DIR [SAVES]");
        return 2;
    }
    const long saves = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
    engine::Paths::SetRoot(argv[1]);
    std::string lockMessage;
    if (engine::DataFolderLock::AcquireForProcess(lockMessage) !=
        engine::DataFolderLock::Status::Held) {
        Say("lock: " + lockMessage);
        return 1;
    }
    engine::World world;
    const bool hadSave = engine::ProtectedFileStore("playerdata1").Exists();
    TheDataManager* manager = world.CreateObject("Managers")->AddComponent<TheDataManager>();
    world.Frame();  // loads the save, or makes a new record
    if (!manager->PLAYER_DATA) {
        Say("no record");
        return 1;
    }
    int coins = manager->iPLAYER_GEM();
    if (hadSave && !testing_support::SaveSoakRecord::Consistent(*manager->PLAYER_DATA)) {
        Say("inconsistent record loaded: " + std::to_string(coins));
        return 1;
    }
    Say("loaded " + std::to_string(coins));
    if (argc > 3 && std::string(argv[3]) == "queued") {
        for (long i = 0; saves < 0 || i < saves; ++i) {
            for (int k = 0; k < 3; ++k) {
                testing_support::SaveSoakRecord::Fill(*manager->PLAYER_DATA, ++coins);
                manager->QueuePlayerData();
            }
            if (!engine::StoreWriter::Flush(30.0)) {
                Say("the writer did not finish");
                return 1;
            }
            if (manager->IsSaveFailureTold()) {
                Say("write failed");
                return 1;
            }
            Say("saved " + std::to_string(coins));
        }
        return 0;
    }
    for (long i = 0; saves < 0 || i < saves; ++i) {
        testing_support::SaveSoakRecord::Fill(*manager->PLAYER_DATA, ++coins);
        std::string error;
        if (!manager->WritePlayerData(&error)) {
            Say("write failed: " + error);
            return 1;
        }
        Say("saved " + std::to_string(coins));
    }
    return 0;
}
