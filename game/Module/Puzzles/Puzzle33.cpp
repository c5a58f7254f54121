/*
 * Looks up the sprite for a picture item and unlocks the puzzle when each frame reports the right
 * picture. The progress declaration models the same frames as facts of the form "this frame holds
 * that item", with moves to hang a picture and to take it back.
 */
#include "game/Module/Puzzles/Puzzle33.h"

#include "engine/media/SpriteAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ValueText.h"
#include "game/Check/ProgressModel.h"
#include "game/Module/Puzzles/Puzzle33_Pic.h"
#include "game/Scripobject/CollectionItemData.h"

// The first matching entry wins; null comes back for a null item or one without an entry.
std::shared_ptr<const engine::SpriteAsset> Puzzle33::GetSprite(
    const std::shared_ptr<const CollectionItemData>& _data) const {
    if (!_data) return nullptr;
    for (const SpriteManager& entry : LIST_SPITER_MANAGER)
        if (entry.DATA() == _data) return entry.sprSPRITE();
    return nullptr;
}

void Puzzle33::CheckFinish() {
    // Without this an empty list would pass the loop and unlock the puzzle at once.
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

// Each frame holds one picture or none: hanging a held picture uses it, taking it back returns
// it; the frames are solved when each holds its own picture.
static const bool kPuzzle33Progress =
    ProgressModel::Declare<Puzzle33>([](const Puzzle33& p, ProgressModel& m) {
        const int solved = m.Solved(p);
        ProgressModel::Cond right;
        for (const auto& ref : p.LIST_PIC) {
            const Puzzle33_Pic* frame = ref.Get();
            if (!frame || !frame->GetObject()) continue;
            const engine::Object& at = *frame->GetObject();
            ProgressModel::Cond empty = ProgressModel::Not(solved);
            std::vector<std::pair<const CollectionItemData*, int>> holds;
            // Only entries with both item and sprite become facts, so the others can neither be
            // hung nor be correct in the model.
            for (const auto& entry : p.LIST_SPITER_MANAGER)
                if (entry.thisData && entry.thisSprite)
                    holds.emplace_back(entry.thisData.get(),
                                       m.Flag(at, "holds " + entry.thisData->strId));
            // Builds the condition for a free frame. With pictures A and B it reads "not solved,
            // not A, not B": hanging A sets A's fact and so blocks B until A is taken back.
            for (const auto& [item, fact] : holds) empty = empty.And(ProgressModel::Not(fact));
            bool correct = false;
            for (const auto& [item, fact] : holds) {
                m.Uses(*item, at, empty, {fact});
                // The exact reverse of hanging: the item is held again, and both the frame's fact
                // and the item's used mark are cleared, so it can go into another frame.
                m.AddMove({"take " + item->strId + " back from " + engine::ValueText::PathOf(at),
                           &at,
                           ProgressModel::Has(fact).And(ProgressModel::Not(solved)),
                           {m.Held(*item)},
                           {fact, m.Used(*item)},
                           false});
                if (item == frame->thisCorrectPicData.get()) {
                    right = right.And(ProgressModel::Has(fact));
                    correct = true;
                }
            }
            // A frame whose right picture is not among its possible ones can never be correct, so
            // the solve condition becomes one that never holds.
            if (!correct) right = ProgressModel::Cond::Never();
        }
        if (p.GetObject()) m.Solves(p, *p.GetObject(), right);
    });
