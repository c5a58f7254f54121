/*
 * Keeps a text in step with the player's gem balance and opens the shop popup on a click. OnCreate
 * connects the game events and the button, OnStart writes the first value, and later changes
 * arrive through HandleOnGameEvents.
 */
#include "game/Module/CoinBoard.h"

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheUIManager.h"

KEYHOLE_REFLECT(CoinBoard, engine::Component, FIELD(thisButton), FIELD(txtCoin))

using GAME_EVENTS = TheEventManager::GAME_EVENTS;

void CoinBoard::OnCreate() {
    TheEventManager::OnGameEvents.Subscribe(this, &CoinBoard::HandleOnGameEvents);
    if (engine::Button* bu = thisButton.Get()) bu->onClick.Add([this] { ClickMe(); }, Life());
}

void CoinBoard::OnDestroy() {
    // Must name the same object and method as the subscription in OnCreate, or the handler would
    // not be matched.
    TheEventManager::OnGameEvents.Unsubscribe(this, &CoinBoard::HandleOnGameEvents);
}

void CoinBoard::OnStart() {
    UpdateGemText();
}

void CoinBoard::UpdateGemText() {
    engine::Text* text = txtCoin.Get();
    if (!text) return;
    TheDataManager* data = TheDataManager::GetInstance();
    // Shows 0 while there is no data manager.
    text->text = std::to_string(data ? data->iPLAYER_GEM() : 0);
}

void CoinBoard::ClickMe() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    if (TheUIManager* ui = TheUIManager::GetInstance()) ui->ShowPopup(TheUIManager::POP_UP::shop);
}

void CoinBoard::HandleOnGameEvents(GAME_EVENTS _event) {
    // The balance can also change when the player data is first set up, so that event refreshes
    // the text too.
    if (_event == GAME_EVENTS::OnPlayerGemChanged || _event == GAME_EVENTS::OnPlayerDataInited)
        UpdateGemText();
}
