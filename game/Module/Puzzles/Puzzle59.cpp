/*
 * Runs a pairs game: presses turn up to two cards, a delayed judgement keeps or closes them, then
 * the finish check looks at the whole board. The two card slots and the processing flag carry a
 * move from the press to the judgement, which clears them for the next one. The same press
 * handling lets an open last cabinet lead to the outro.
 */
#include "game/Module/Puzzles/Puzzle59.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Closet.h"
#include "game/Module/Puzzles/Puzzle59_Card.h"

bool Puzzle59::IsPair(const Puzzle59_Card& a, const Puzzle59_Card& b) {
    return a.iValue == b.iValue;
}

void Puzzle59::OnStart() {
    Password::OnStart();
    for (const auto& ref : ListCards)
        if (Puzzle59_Card* card = ref.Get()) card->IS_OPEN(false);
}

void Puzzle59::OnEnable() {
    // Two cards still waiting for judgement keep blocking a third even with the flag cleared,
    // since both slots stay taken until Judge empties them.
    isProcessing = false;
}

void Puzzle59::OnUpdate() {
    if (IsInputLocked() || isProcessing || !IsPress()) return;
    engine::Object* hit = GetObjUnderPointer();
    if (!hit) return;
    // Face-up cards are skipped, so the first card cannot be picked again as its own partner.
    if (Puzzle59_Card* card = hit->GetComponent<Puzzle59_Card>(); card && !card->IS_OPEN()) {
        if (!thisCard1) {
            thisCard1 = card;
            card->IS_OPEN(true);
            PlayClip(auOpenCard);
        } else if (!thisCard2) {
            isProcessing = true;
            thisCard2 = card;
            card->IS_OPEN(true);
            PlayClip(auOpenCard);
            Schedule("Judge", kJudgeDelay, [this] { Judge(); });
        }
    }
    const Closet* last = thisLastCabinet.Get();
    if (last && hit == last->GetObject() && last->isOpening()) {
        TheUIManager* ui = TheUIManager::GetInstance();
        if (ui && ui->SCENE_MANAGER)
            ui->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::Outro);
    }
}

void Puzzle59::Judge() {
    Puzzle59_Card* first = thisCard1.Get();
    Puzzle59_Card* second = thisCard2.Get();
    // A card that no longer exists makes the move a mismatch, and the one left is turned back.
    if (first && second && IsPair(*first, *second)) {
        PlayClip(auCorrectCards);
    } else {
        if (first) first->IS_OPEN(false);
        if (second) second->IS_OPEN(false);
        PlayClip(auCloseCard);
        ActionFeedback::Refuse(GetObject());
    }
    thisCard1 = nullptr;
    thisCard2 = nullptr;
    // Comes after a mismatch has been turned back, so a wrong pair that briefly left every card
    // open does not solve the puzzle.
    CheckFinish();
    isProcessing = false;
}

void Puzzle59::CheckFinish() {
    // all_of over no cards would be true and solve the puzzle; a missing card, in contrast, counts
    // as closed below.
    if (ListCards.empty()) return;
    const bool allOpen = std::all_of(ListCards.begin(), ListCards.end(), [](const auto& ref) {
        return ref.Get() && ref.Get()->IS_OPEN();
    });
    if (allOpen) UNLOCKED(true);
}

KEYHOLE_REFLECT(Puzzle59, Password, FIELD(ListCards), FIELD(thisLastCabinet), FIELD(auOpenCard),
                FIELD(auCloseCard), FIELD(auCorrectCards))

// Pairs: solved once every card is open. While it is unsolved, its last cabinet, once open,
// leads to the outro.
static const bool kPuzzle59Progress =
    ProgressModel::Declare<Puzzle59>([](const Puzzle59& p, ProgressModel& m) {
        m.Solves(p, *p.GetObject(), {});
        if (const Closet* last = p.thisLastCabinet.Get())
            m.End(*last->GetObject(),
                  ProgressModel::Has(m.Open(*last)).And(ProgressModel::Not(m.Solved(p))));
    });
