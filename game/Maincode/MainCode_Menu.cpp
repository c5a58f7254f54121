/*
 * Drives the main menu. OnStart ties nine buttons to SetButton, which finds the action by
 * comparing the pressed button with the scene references. One saved value, read through HasPlayed,
 * decides three things: whether continue can be pressed, whether a new game asks first, and which
 * text the starting panel shows. OnUpdate keeps the continue button in step with that value and
 * moves the loading bar.
 */
#include "game/Maincode/MainCode_Menu.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Popups/Note.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_REFLECT(MainCode_Menu::LoadingBar, void, FIELD(objLoadingBar), FIELD(imaLoadingBar),
                FIELD(fTime))
KEYHOLE_REFLECT(MainCode_Menu, engine::Component, FIELD(buSetting), FIELD(buContinue),
                FIELD(buNewGame), FIELD(buMoreGames), FIELD(buTutorial), FIELD(buShop),
                FIELD(buRemoveAds), FIELD(buTabToContinue), FIELD(buStartingPopupBack),
                FIELD(objStartingPopup), FIELD(thisLoadingBar), FIELD(txtStartingContent))

using POP_UP = TheUIManager::POP_UP;
using SCENE = TheUIManager::MySceneManager::SCENE;

// ---- LoadingBar

void MainCode_Menu::LoadingBar::Start() {
    if (engine::Object* bar = objLoadingBar.Get()) bar->SetActive(true);
    // Starting again from zero lets the same bar be run more than once.
    fCount = 0.0f;
}

void MainCode_Menu::LoadingBar::Update(float _deltaTime) {
    // With fTime 3, a count of 1.5 fills half the bar. The last step can overshoot fTime, which is
    // why the fill is capped at 1. The bar is hidden in the update after the one that filled it,
    // so the full bar gets a frame on screen.
    if (fCount < fTime) {
        fCount += _deltaTime;
        if (engine::Image* image = imaLoadingBar.Get())
            image->fillAmount = fTime > 0.0f ? std::min(1.0f, fCount / fTime) : 1.0f;
    } else if (engine::Object* bar = objLoadingBar.Get()) {
        bar->SetActive(false);
    }
}

// ---- MainCode_Menu

bool MainCode_Menu::HasPlayed() {
    TheDataManager* data = TheDataManager::GetInstance();
    // A missing manager or record counts as never having played, the same as a playing time of 0.
    return data && data->PLAYER_DATA && data->PLAYER_DATA->iPlayingTime != 0;
}

void MainCode_Menu::OnStart() {
    engine::Time::SetTargetFrameRate(60);
    for (const auto* bu : {&buSetting, &buContinue, &buNewGame, &buMoreGames, &buTutorial, &buShop,
                           &buRemoveAds, &buTabToContinue, &buStartingPopupBack}) {
        // The lambda keeps the plain button pointer by value, and SetButton later compares it with
        // the references. Buttons not assigned in the scene are skipped.
        if (engine::Button* target = bu->Get())
            target->onClick.Add([this, target] { SetButton(target); }, Life());
    }
    // A greyed continue still answers: the panel says why, with the back sound.
    if (engine::Button* cont = buContinue.Get())
        cont->onRefused.Add(
            [this] {
                DrawStartingContent();
                if (TheAudioManager* audio = TheAudioManager::GetInstance())
                    audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_back);
            },
            Life());
    // The authored text has to be saved before DrawStartingContent first runs, because that may
    // overwrite the label with the new player's line and a returning player's text would then be
    // lost.
    if (engine::Text* text = txtStartingContent.Get()) strReturningText = text->text;
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnSceneStarted);
    if (engine::Object* panel = objStartingPopup.Get()) panel->SetActive(false);
    thisLoadingBar.Start();
}

void MainCode_Menu::DrawStartingContent() {
    // Chosen afresh at each call, so a record that finished loading after the scene started is
    // taken into account.
    if (engine::Text* text = txtStartingContent.Get())
        text->text = HasPlayed() ? strReturningText : std::string(kNewPlayerText);
}

void MainCode_Menu::OnUpdate() {
    TheDataManager* data = TheDataManager::GetInstance();
    // Until the record is loaded, interactable keeps whatever state it already has. After that it
    // is set again each frame and follows any change in the record.
    if (data && data->isLoadingDataIsDone)
        if (engine::Button* cont = buContinue.Get()) cont->interactable = HasPlayed();
    thisLoadingBar.Update(engine::Time::DeltaTime());
}

// Exactly one branch runs for a known button. A null _bu would match the first unassigned
// reference, so callers must pass a real button, as OnStart does.
void MainCode_Menu::SetButton(engine::Button* _bu) {
    TheUIManager* ui = TheUIManager::GetInstance();
    TheDataManager* data = TheDataManager::GetInstance();
    if (_bu == buSetting.Get()) {
        if (ui) ui->ShowPopup(POP_UP::setting);
    } else if (_bu == buContinue.Get()) {
        // Asked again here because the button's interactable state is not updated before the data
        // is loaded, so an early press can arrive without a record.
        if (HasPlayed() && ui) ui->SCENE_MANAGER->OpenScene(SCENE::Gameplay);
    } else if (_bu == buNewGame.Get()) {
        // With a playing time other than 0, the intro is not opened from here: the note popup
        // comes up first and is then given its new_game content. With 0 there is nothing to lose
        // and the intro opens directly.
        if (HasPlayed()) {
            if (ui) ui->ShowPopup(POP_UP::note);
            if (Note* note = Note::Instance.Get()) note->ShowContent(Note::NOTE::new_game);
        } else if (ui) {
            ui->SCENE_MANAGER->OpenScene(SCENE::Intro);
        }
    } else if (_bu == buMoreGames.Get()) {
        if (data)
            if (auto info = data->CURRENT()) info->OpenStoreLink();
    } else if (_bu == buTutorial.Get()) {
        if (ui) ui->ShowPopup(POP_UP::tutorial);
    } else if (_bu == buShop.Get()) {
        if (ui) ui->ShowPopup(POP_UP::shop);
    } else if (_bu == buRemoveAds.Get()) {
        if (ui) ui->ShowPopup(POP_UP::remove_ad);
    } else if (_bu == buTabToContinue.Get()) {
        DrawStartingContent();
        if (engine::Object* panel = objStartingPopup.Get()) panel->SetActive(true);
    } else if (_bu == buStartingPopupBack.Get()) {
        if (engine::Object* panel = objStartingPopup.Get()) panel->SetActive(false);
    }
    // Reached after every branch, so the click is heard even when the action had no effect, such
    // as continue without a record.
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
}
