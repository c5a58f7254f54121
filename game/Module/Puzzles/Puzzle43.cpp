/*
 * Plays a list of levels one at a time: the stored completion of the levels decides which one is
 * shown, and the dots follow it. UpdateLevelStatus picks the first unfinished level and then hands
 * over to CheckFinish, which unlocks the puzzle once none is left.
 */
#include "game/Module/Puzzles/Puzzle43.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/Puzzles/Puzzle43_Level.h"
#include "game/Popups/RateUs.h"

void Puzzle43::iCURRENT_LEVEL(int value) {
    iCurrentLevel = value;
    for (std::size_t i = 0; i < LIST_LEVEL_DOTS.size(); ++i) {
        engine::SpriteRenderer* dot = LIST_LEVEL_DOTS[i].Get();
        if (!dot) continue;
        // Dots count from 0 and levels from 1: with value 3, dots 0 to 2 turn white and dot 3
        // onward grey.
        const bool ahead = static_cast<int>(i) > value - 1;
        dot->color = ahead ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color{1, 1, 1, 1};
    }
}

void Puzzle43::OnStart() {
    UpdateLevelStatus();
}

void Puzzle43::UpdateLevelStatus() {
    Puzzle43_Level* current = nullptr;
    for (const auto& ref : LIST_LEVELS) {
        Puzzle43_Level* level = ref.Get();
        if (!level) continue;
        engine::Object* shown = level->thisOBJ ? level->thisOBJ.Get() : level->GetObject();
        // Taken once at most: after a current level is found, later ones are hidden even if
        // unfinished.
        if (!current && !level->isComplete()) {
            current = level;
            if (shown) shown->SetActive(true);
            iCURRENT_LEVEL(level->iLevelIndex);
        } else if (shown) {
            shown->SetActive(false);
        }
    }
    CheckFinish();
}

void Puzzle43::CheckFinish() {
    if (LIST_LEVELS.empty()) return;
    for (const auto& ref : LIST_LEVELS) {
        const Puzzle43_Level* level = ref.Get();
        // A missing reference counts as unfinished here, so it holds back the unlock.
        if (!level || !level->isComplete()) return;
    }
    // Asked once, after the solved moment has played.
    if (UNLOCKED()) return;
    UNLOCKED(true);
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->ShowPopup(TheUIManager::POP_UP::rate_us, RateUs::kAfterSolvedSeconds);
}

void Puzzle43::ResetPuzzle() {
    // Level numbers start at 1, so level 2 resets LIST_LEVELS[1]; each iLevelIndex must match its
    // place in the list.
    const int index = iCurrentLevel - 1;
    if (index < 0 || index >= static_cast<int>(LIST_LEVELS.size())) return;
    if (Puzzle43_Level* level = LIST_LEVELS[static_cast<std::size_t>(index)].Get())
        level->ResetLevel();
}

KEYHOLE_REFLECT(Puzzle43, Password, FIELD(LIST_LEVELS), FIELD(LIST_LEVEL_DOTS),
                FIELD(iCurrentLevel))

static const bool kPuzzle43Progress = ProgressModel::DeclareSolvedWhenReached<Puzzle43>();
