/*
 * Gives popups their shared show and hide step, their close button and helpers that skip unset
 * buttons. A tap on the close button goes to the UI manager with ePopup, so that field must name
 * this popup or another one would be hidden. Active switches the object itself and picks the
 * opening sound.
 */
#include "game/Popups/Popup.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "game/Manager/TheAudioManager.h"

KEYHOLE_REFLECT(Popup, engine::Component, FIELD(ePopup), FIELD(auShow), FIELD(buBack))

using SOUND = TheAudioManager::SoundManager::SOUND;

void Popup::OnStart() {
    if (buBack) {
        engine::Button* bu = buBack.Get();
        AddClick(buBack, [this, bu] { SetButton(bu); });
    }
}

void Popup::SetButton(engine::Button* _bu) {
    if (_bu != buBack.Get()) return;
    if (TheUIManager* ui = TheUIManager::GetInstance()) ui->HidePopup(ePopup, 0.0f);
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(SOUND::ui_back);
}

void Popup::Active(bool _active) {
    GetObject()->SetActive(_active);
    // Hiding stops here, so the opening sound belongs to showing alone.
    if (!_active) return;
    TheAudioManager* audio = TheAudioManager::GetInstance();
    if (!audio) return;
    // A popup's own clip replaces the shared opening sound.
    if (auShow)
        audio->SOUND.PlayOneShot(auShow, 1.0f);
    else
        audio->SOUND.PlaySound(SOUND::sfx_show_popup);
}

void Popup::AddClick(const engine::Ref<engine::Button>& _bu, std::function<void()> _fn) {
    if (engine::Button* bu = _bu.Get()) bu->onClick.Add(std::move(_fn), Life());
}

void Popup::SetButtonActive(const engine::Ref<engine::Button>& _bu, bool _active) {
    if (engine::Button* bu = _bu.Get()) bu->GetObject()->SetActive(_active);
}
