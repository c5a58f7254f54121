/*
 * Sells hints and lets the player browse those already shown. Enabling the popup refreshes the
 * purchase state and puts up the empty picture; buying charges gems and shows the current hint,
 * while the next and previous buttons charge nothing. The popup keeps no hint of its own and asks
 * the hint manager each time.
 */
#include "game/Popups/Hint.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Manager/HintManager/TheHintManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/Hints/HintData.h"

namespace {

void SetActive(const engine::Ref<engine::Object>& ref, bool value) {
    if (engine::Object* o = ref.Get()) o->SetActive(value);
}

}  // namespace

int Hint::iHintPrice() const {
    TheDataManager* data = TheDataManager::GetInstance();
    // Without a data manager the price comes from a default-built GameConfig, so the label still
    // gets a figure.
    return data ? data->GAME_CONFIG.iHintCoinPrice() : GameConfig{}.iHintCoinPrice();
}

void Hint::OnStart() {
    Popup::OnStart();
    for (const auto* bu : {&buWatchHint, &buNextHint, &buPreHint}) {
        engine::Button* target = bu->Get();
        AddClick(*bu, [this, target] { SetButton(target); });
    }
    // Written once at start, whereas WatchHint reads the price again at each purchase.
    if (txtPrice) txtPrice->text = std::to_string(iHintPrice());
}

void Hint::OnEnable() {
    // Runs first because it makes the manager update its current hint; the readiness flag is read
    // again below for the notice.
    RefreshBuyState();
    if (imaShowingHint) imaShowingHint->sprite = sprEmptyHint;
    TheHintManager* hints = TheHintManager::GetInstance();
    SetActive(objNoMoreHints, !(hints && hints->isReadyHintToShow));
}

void Hint::RefreshBuyState() {
    TheHintManager* hints = TheHintManager::GetInstance();
    if (hints) hints->UpdateCurrentHint();
    const bool ready = hints && hints->isReadyHintToShow;
    if (buWatchHint) buWatchHint->interactable = ready;
    SetActive(objBuWatchHintBlack, !ready);
}

void Hint::ShowBrowsed(const std::shared_ptr<const HintData>& hint) {
    // With no hint to browse to, the picture stays as it is.
    if (hint && imaShowingHint) imaShowingHint->sprite = hint->sprHINT();
    SetActive(objNoMoreHints, false);
}

void Hint::WatchHint() {
    TheDataManager* data = TheDataManager::GetInstance();
    TheHintManager* hints = TheHintManager::GetInstance();
    // The button is not tappable without a hint; never charge for nothing.
    if (!data || !hints || !hints->CURRENT_HINT()) return;
    const int price = iHintPrice();
    // A balance equal to the price is enough: with 5 gems and a price of 5 the purchase goes
    // through and leaves 0. A smaller balance opens the shop and charges nothing.
    if (data->iPLAYER_GEM() < price) {
        if (TheUIManager* ui = TheUIManager::GetInstance())
            ui->ShowPopup(TheUIManager::POP_UP::shop);
        return;
    }
    data->iPLAYER_GEM(data->iPLAYER_GEM() - price);
    // Held here: showing the hint may move the manager's current hint on.
    const std::shared_ptr<const HintData> hint = hints->CURRENT_HINT();
    hint->Show(imaShowingHint.Get());
    // Showing a hint can change what is ready, so the button and its dark cover are set again for
    // the next purchase.
    RefreshBuyState();
}

void Hint::SetButton(engine::Button* _bu) {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    TheHintManager* hints = TheHintManager::GetInstance();
    if (_bu == buNextHint.Get()) {
        ShowBrowsed(hints ? hints->GetNextShowedHint() : nullptr);
    } else if (_bu == buPreHint.Get()) {
        ShowBrowsed(hints ? hints->GetPreviousShowedHint() : nullptr);
    } else if (_bu == buWatchHint.Get()) {
        WatchHint();
    }
}

KEYHOLE_REFLECT(Hint, Popup, FIELD(buWatchHint), FIELD(objBuWatchHintBlack), FIELD(buNextHint),
                FIELD(buPreHint), FIELD(imaShowingHint), FIELD(sprEmptyHint), FIELD(objNoMoreHints),
                FIELD(txtPrice))
