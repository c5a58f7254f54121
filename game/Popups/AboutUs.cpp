/*
 * Wires three buttons to one handler, which plays the click sound and then asks the current game
 * info to open the matching target. Without a data manager or its info, a click only makes the
 * sound.
 */
#include "game/Popups/AboutUs.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_REFLECT(AboutUs, Popup, FIELD(buWeb), FIELD(buEmail), FIELD(buFacebook))

void AboutUs::OnStart() {
    Popup::OnStart();
    for (const auto* bu : {&buWeb, &buEmail, &buFacebook}) {
        engine::Button* target = bu->Get();
        // The pointer is captured here once and later compared with the fields, so a field pointed
        // at another button afterwards would no longer match.
        AddClick(*bu, [this, target] { SetButton(target); });
    }
}

void AboutUs::SetButton(engine::Button* _bu) {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    TheDataManager* data = TheDataManager::GetInstance();
    const std::shared_ptr<const InfoGame> info = data ? data->CURRENT() : nullptr;
    if (!info) return;
    if (_bu == buWeb.Get())
        info->OpenVorlixWeb();
    else if (_bu == buEmail.Get())
        info->SentContactMail();
    else if (_bu == buFacebook.Get())
        info->OpenFacebook();
}
