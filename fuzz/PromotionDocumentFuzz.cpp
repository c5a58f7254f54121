// The promotion document (the maker's other games) and the icon file names taken from it: a
// downloaded name must never lead out of the cache folder.
#include <string>

#include "FuzzTarget.h"
#include "engine/storage/Paths.h"
#include "game/VorlixPromotion/TheVorlixPromotionManager.h"

namespace {

void CheckIconName(const TheVorlixPromotionManager::GameInfo& game) {
    const std::string file = game.IconFileName();
    if (file.empty()) {
        fuzz::Check(game.GetSavePath().empty(), "a refused icon name has no cache path");
        return;
    }
    fuzz::Check(file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0,
                "an icon file name ends in .png");
    fuzz::Check(file.front() != '.', "an icon file name is not hidden");
    fuzz::Check(file.find_first_of("/\\:") == std::string::npos,
                "an icon file name holds no path separator");
    fuzz::Check(game.GetSavePath().parent_path() == TheVorlixPromotionManager::CacheFolder(),
                "an icon is cached in the cache folder");
}

}  // namespace

KEYHOLE_FUZZ_TARGET(promotion_document) {
    static const bool ready = [] {
        fuzz::QuietLog();
        engine::Paths::SetRoot(fuzz::ScratchFolder("promotion"));
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto info = TheVorlixPromotionManager::PlatformInfo::Parse(text, error);
    if (!info) return 0;  // refused (with a reason) or a JSON null
    fuzz::Check(error.empty(), "a read document has no error");
    fuzz::Check(
        info->iCountTotal() == info->iAndroidTotal() || info->iCountTotal() == info->iIOSTotal(),
        "the shown list is one of the two");
    for (const auto& game : info->android) CheckIconName(game);
    for (const auto& game : info->ios) CheckIconName(game);
    return 0;
}
