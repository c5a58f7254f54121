/*
 * Runs the settings screen through one shared handler: SetButton plays the click, then compares
 * the tapped button with the fields to choose the action. The mute state lives in the audio
 * manager; DrawSwitches only reads it and repaints both switches, at each opening and after each
 * toggle. The other actions are handed to the game info or to the UI, ads and IAP managers, and
 * are skipped when their target is missing.
 */
#include "game/Popups/Setting.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Manager/IAPManager.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_REFLECT(Setting, Popup, FIELD(buMusic), FIELD(buSound), FIELD(buFacebook),
                FIELD(buMoregame), FIELD(buLike), FIELD(buBugReport), FIELD(buPrivacyPolicy),
                FIELD(buShop), FIELD(buTutorial), FIELD(buMenu), FIELD(buQuit), FIELD(buStory),
                FIELD(buRestorePurchases), FIELD(txtVersion))

using POP_UP = TheUIManager::POP_UP;
using SCENE = TheUIManager::MySceneManager::SCENE;

namespace {
// Null when the button is unset or has no text below it, so callers test the result.
engine::Text* LabelOf(const engine::Ref<engine::Button>& bu) {
    return bu ? bu->GetObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void Tint(const engine::Ref<engine::Button>& bu, const engine::Color& color) {
    if (!bu) return;
    // Looks only on the button's own object, so images on child objects keep their colour.
    if (auto* image = bu->GetObject()->GetComponent<engine::Image>()) image->color = color;
}

std::shared_ptr<const InfoGame> CurrentInfo() {
    TheDataManager* data = TheDataManager::GetInstance();
    return data ? data->CURRENT() : nullptr;
}
}  // namespace

engine::Text* Setting::txtMusic() const {
    return LabelOf(buMusic);
}

engine::Text* Setting::txtSound() const {
    return LabelOf(buSound);
}

void Setting::OnStart() {
    Popup::OnStart();
    // buQuit is left without a handler: the settings quit button does nothing.
    for (const auto* bu :
         {&buMusic, &buSound, &buFacebook, &buMoregame, &buLike, &buBugReport, &buPrivacyPolicy,
          &buShop, &buTutorial, &buMenu, &buStory, &buRestorePurchases}) {
        // The pointer is captured now and compared with the fields at each tap. Replacing a button
        // field after OnStart would leave the old button's taps matching nothing and the new
        // button without a handler.
        engine::Button* target = bu->Get();
        AddClick(*bu, [this, target] { SetButton(target); });
    }
    if (txtVersion) txtVersion->text = "Version " + engine::App::Version();
    const engine::Platform platform = engine::App::GetPlatform();
    // Elsewhere the button is hidden, although its handler stays wired.
    SetButtonActive(buRestorePurchases,
                    platform == engine::Platform::IPhone || platform == engine::Platform::MacOS);
}

void Setting::OnEnable() {
    DrawSwitches();
}

void Setting::DrawSwitches() {
    TheAudioManager* audio = TheAudioManager::GetInstance();
    // Without an audio manager both switches count as not muted and are drawn as on.
    const bool musicMuted = audio && audio->MUSIC.Mute();
    const bool soundMuted = audio && audio->SOUND.Mute();
    const engine::Color dim{0.5f, 0.5f, 0.5f, 1.0f};
    const engine::Color full{1.0f, 1.0f, 1.0f, 1.0f};
    Tint(buMusic, musicMuted ? dim : full);
    if (engine::Text* label = txtMusic()) label->text = musicMuted ? "Music off" : "Music on";
    Tint(buSound, soundMuted ? dim : full);
    if (engine::Text* label = txtSound()) label->text = soundMuted ? "Sound off" : "Sound on";
}

void Setting::SetButton(engine::Button* _bu) {
    TheAudioManager* audio = TheAudioManager::GetInstance();
    // Requested before the branches run, so a tap on the sound switch plays its click under the
    // old mute state.
    if (audio) audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    TheUIManager* ui = TheUIManager::GetInstance();
    const std::shared_ptr<const InfoGame> info = CurrentInfo();
    if (_bu == buMusic.Get()) {
        // Reads the state, inverts it and writes it back. If music was muted, Mute becomes false
        // and the redraw changes the label from "Music off" to "Music on" at full colour.
        if (audio) audio->MUSIC.Mute(!audio->MUSIC.Mute());
        DrawSwitches();
    } else if (_bu == buSound.Get()) {
        if (audio) audio->SOUND.Mute(!audio->SOUND.Mute());
        DrawSwitches();
    } else if (_bu == buFacebook.Get()) {
        if (info) info->OpenFacebook();
    } else if (_bu == buMoregame.Get()) {
        if (info) info->OpenStoreLink();
    } else if (_bu == buLike.Get()) {
        if (info) info->OpenGameLink();
    } else if (_bu == buBugReport.Get()) {
        if (info) info->SentContactMail();
    } else if (_bu == buPrivacyPolicy.Get()) {
        if (info) info->OpenPrivacypolicy();
    } else if (_bu == buTutorial.Get()) {
        if (ui) ui->ShowPopup(POP_UP::tutorial);
    } else if (_bu == buShop.Get()) {
        if (ui) ui->ShowPopup(POP_UP::shop);
    } else if (_bu == buMenu.Get()) {
        // The advert is requested before the scene change, and a missing ads manager does not
        // block the way to the menu.
        if (TheAdsManager* ads = TheAdsManager::Instance.Get())
            ads->ShowInterstitialAdsWithGlobalCountTime();
        if (ui) ui->SCENE_MANAGER->OpenScene(SCENE::MainMenu);
    } else if (_bu == buRestorePurchases.Get()) {
        if (IAPManager* iap = IAPManager::GetInstance()) iap->RestoreItemPurchases();
    } else if (_bu == buStory.Get()) {
        if (ui) ui->SCENE_MANAGER->OpenScene(SCENE::Trailer);
    }
}
