// The save document reader: any text either fails with a message or gives a record whose
// rewrite reads back as the same record.
#include <string>

#include "FuzzTarget.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_FUZZ_TARGET(save_document) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<TheDataManager::ThePlayerData> record =
        TheDataManager::DeserializePlayerData(text, error);
    if (!record) {
        fuzz::Check(!error.empty(), "a refused save has a reason");
        return 0;
    }
    const std::string rewritten = TheDataManager::SerializePlayerData(*record);
    std::unique_ptr<TheDataManager::ThePlayerData> again =
        TheDataManager::DeserializePlayerData(rewritten, error);
    fuzz::Check(again != nullptr, "a rewritten save reads back");
    fuzz::Check(again->SameSavedFields(*record), "a rewritten save keeps its fields");
    return 0;
}
