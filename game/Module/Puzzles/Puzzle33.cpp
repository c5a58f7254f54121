#include "game/Module/Puzzles/Puzzle33.h"

#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Module/Puzzles/Puzzle33_Pic.h"
#include "game/Scripobject/CollectionItemData.h"

std::shared_ptr<const engine::SpriteAsset> Puzzle33::GetSprite(
    const std::shared_ptr<const CollectionItemData>& _data) const {
    if (!_data) return nullptr;
    for (const SpriteManager& entry : LIST_SPITER_MANAGER)
        if (entry.DATA() == _data) return entry.sprSPRITE();
    return nullptr;
}

void Puzzle33::CheckFinish() {
    if (LIST_PIC.empty()) return;
    for (const auto& ref : LIST_PIC) {
        const Puzzle33_Pic* pic = ref.Get();
        if (!pic || !pic->isCorrect()) return;
    }
    UNLOCKED(true);
}

using Puzzle33SpriteManager = Puzzle33::SpriteManager;
KEYHOLE_REFLECT(Puzzle33SpriteManager, void, FIELD(thisData), FIELD(thisSprite))
KEYHOLE_REFLECT(Puzzle33, Password, FIELD(LIST_SPITER_MANAGER), FIELD(LIST_PIC))
