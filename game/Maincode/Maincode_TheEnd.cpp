/*
 * Connects the four end-scene buttons to one dispatcher and, once at start, announces the scene,
 * asks for a rating and logs the finished game. SetButton compares the clicked pointer with the
 * fields, as the main menu does, but plays the click sound before acting. The three link buttons
 * depend on the current game info, while the way back to the menu needs only the UI manager.
 */
#include "game/Maincode/Maincode_TheEnd.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_REFLECT(Maincode_TheEnd, engine::Component, FIELD(buMoreGame), FIELD(buLikeMe),
                FIELD(buMainMenu), FIELD(buContact))

void Maincode_TheEnd::OnStart() {
    for (const auto* bu : {&buMoreGame, &buLikeMe, &buMainMenu, &buContact}) {
        // Only assigned buttons get a handler, so SetButton is not called with null, which would
        // match an unassigned field.
        if (engine::Button* target = bu->Get())
            target->onClick.Add([this, target] { SetButton(target); }, Life());
    }
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnSceneStarted);
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->ShowPopup(TheUIManager::POP_UP::rate_us, 3.0f);
    // Logged from OnStart, so it is reported by reaching this scene and needs no button press.
    if (TheFirebaseManager* firebase = TheFirebaseManager::GetInstance()) firebase->LogFinishGame();
}

void Maincode_TheEnd::SetButton(engine::Button* _bu) {
    // Played first, before a branch can open a link or replace the scene.
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    TheDataManager* data = TheDataManager::GetInstance();
    // Null when there is no data manager or it has no current game; the three link branches then
    // do nothing beyond the click sound.
    const auto info = data ? data->CURRENT() : nullptr;
    if (_bu == buMoreGame.Get()) {
        if (info) info->OpenStoreLink();
    } else if (_bu == buLikeMe.Get()) {
        if (info) info->OpenGameLink();
    } else if (_bu == buContact.Get()) {
        if (info) info->SentContactMail();
    } else if (_bu == buMainMenu.Get()) {
        if (TheUIManager* ui = TheUIManager::GetInstance())
            ui->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::MainMenu);
    }
}
