/*
 * Shows one message at a time and lets the OK button act on the kind of message. ShowContent
 * stores the kind in eCurrentNote and sets the text and buttons; a tap on OK reads the kind back
 * in SetButton and picks a data reset, the shop or plain closing. The kind therefore has to be set
 * before OK can be tapped.
 */
#include "game/Popups/Note.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"

KEYHOLE_ENUM(Note::NOTE, no_internet, new_game, not_enought_gem, purchased_successful,
             purchased_failed)
KEYHOLE_REFLECT(Note, Popup, FIELD(buOK), FIELD(txtContent))

using POP_UP = TheUIManager::POP_UP;

void Note::OnCreate() {
    // A later Note leaves the first one in place, so callers keep reaching the same box.
    if (!Instance) Instance = this;
}

void Note::OnStart() {
    Popup::OnStart();
    engine::Button* ok = buOK.Get();
    AddClick(buOK, [this, ok] { SetButton(ok); });
}

void Note::SetText(const std::string& _text) {
    if (txtContent) txtContent->text = _text;
}

void Note::ShowContent(NOTE _content) {
    // Hidden first, then shown again by each case below; a value outside the enum would leave the
    // box without a close button.
    SetButtonActive(buBack, false);
    eCurrentNote = _content;
    switch (_content) {
        case NOTE::no_internet:
            SetButtonActive(buBack, true);
            SetButtonActive(buOK, true);
            SetText("Internet is not available!");
            break;
        case NOTE::new_game:
            SetButtonActive(buBack, true);
            SetButtonActive(buOK, true);
            SetText("All data will be delete!\nAre you sure?");
            break;
        case NOTE::not_enought_gem:
            SetButtonActive(buBack, true);
            SetButtonActive(buOK, true);
            SetText("Not enough gold!\nDo you want to receive for free or buy them in the shop?");
            break;
        // Purchase results leave the OK button as the previous message left it.
        case NOTE::purchased_successful:
            SetButtonActive(buBack, true);
            SetText("Transaction successful! Thank you!");
            break;
        case NOTE::purchased_failed:
            SetButtonActive(buBack, true);
            SetText("Transaction failed! Please try again later!");
            break;
    }
}

void Note::ShowContent(const std::string& _content) {
    // OK must go because eCurrentNote still holds the earlier kind: after new_game, a visible OK
    // would still reset the data.
    SetButtonActive(buOK, false);
    SetButtonActive(buBack, true);
    SetText(_content);
}

void Note::SetButton(engine::Button* _bu) {
    if (_bu != buOK.Get()) return;
    TheUIManager* ui = TheUIManager::GetInstance();
    switch (eCurrentNote) {
        case NOTE::new_game:
            if (ui) ui->HidePopup(POP_UP::note, 0.0f);
            // Runs before the scene change, so Intro is opened only after the reset call has
            // returned.
            if (TheDataManager* data = TheDataManager::GetInstance()) data->ResetAllData();
            if (ui) ui->SCENE_MANAGER->OpenScene(TheUIManager::MySceneManager::SCENE::Intro);
            break;
        case NOTE::not_enought_gem:
            if (ui) ui->ShowPopup(POP_UP::shop);
            if (ui) ui->HidePopup(POP_UP::note, 0.0f);
            break;
        default:
            // no_internet and both purchase results end here: OK just closes the box.
            if (ui) ui->HidePopup(POP_UP::note, 0.0f);
            break;
    }
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
}
