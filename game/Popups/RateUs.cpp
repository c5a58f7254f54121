/*
 * Asks up to two questions and turns the answers into a contact mail, the game's link or nothing.
 * eTyle holds the question reached: SetButton advances it and Draw rewrites the text and both
 * button labels from it.
 */
#include "game/Popups/RateUs.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Scripobject/InfoGame.h"

KEYHOLE_ENUM(RateUs::TYLE, EnjoyingThisGame, WouldYouMindGivingUsSomeFeedback, HowAboutARating)
KEYHOLE_REFLECT(RateUs, Popup, FIELD(buYes), FIELD(buNo), FIELD(txtContent))

using SOUND = TheAudioManager::SoundManager::SOUND;

namespace {
void SetLabel(const engine::Ref<engine::Button>& bu, const char* text) {
    if (!bu) return;
    if (auto* label = bu->GetObject()->GetComponentInChildren<engine::Text>(true))
        label->text = text;
}

// Null when there is no data manager; SetButton then skips the mail or link but still closes the
// popup.
std::shared_ptr<const InfoGame> CurrentInfo() {
    TheDataManager* data = TheDataManager::GetInstance();
    return data ? data->CURRENT() : nullptr;
}

void Play(SOUND sound) {
    if (TheAudioManager* audio = TheAudioManager::GetInstance()) audio->SOUND.PlaySound(sound);
}
}  // namespace

void RateUs::OnStart() {
    Popup::OnStart();
    // SetButton uses these pointers only to tell which button was tapped and never reads through
    // them.
    engine::Button* yes = buYes.Get();
    engine::Button* no = buNo.Get();
    AddClick(buYes, [this, yes] { SetButton(yes); });
    AddClick(buNo, [this, no] { SetButton(no); });
}

void RateUs::OnEnable() {
    // Enabled again without being opened (its canvas or a parent came back, after an advert
    // for one): the answer given so far stays.
    Draw();
}

void RateUs::Active(bool _active) {
    // Has to come before Popup::Active, which makes the object active and would hide the
    // difference between opening the prompt and showing it again. The reset also has to be in
    // place before OnEnable draws.
    if (_active && !GetObject()->ActiveSelf()) eTyle = TYLE::EnjoyingThisGame;
    Popup::Active(_active);
}

void RateUs::Draw() {
    const char* question = "Enjoying this game?";
    const char* yes = "YES";
    const char* no = "NO REALLY";
    if (eTyle == TYLE::WouldYouMindGivingUsSomeFeedback) {
        question = "Would you mind giving us some feedback?";
        yes = "OK, SURE";
        no = "NO, THANKS";
    } else if (eTyle == TYLE::HowAboutARating) {
        question = "How about a rating on store, then?";
        yes = "OK, SURE";
        no = "NO, THANKS";
    }
    if (txtContent) txtContent->text = question;
    SetLabel(buYes, yes);
    SetLabel(buNo, no);
}

// The first answer picks the second question, and the second answer closes the popup. For example,
// YES then YES opens the game link, NO then YES sends the contact mail, and a NO to either second
// question just closes.
void RateUs::SetButton(engine::Button* _bu) {
    TheUIManager* ui = TheUIManager::GetInstance();
    auto close = [ui] {
        if (ui) ui->HidePopup(TheUIManager::POP_UP::rate_us, 0.0f);
    };
    if (_bu == buYes.Get()) {
        if (eTyle == TYLE::EnjoyingThisGame) {
            eTyle = TYLE::HowAboutARating;
            Draw();
        } else if (eTyle == TYLE::WouldYouMindGivingUsSomeFeedback) {
            if (auto info = CurrentInfo()) info->SentContactMail();
            close();
        } else {
            if (auto info = CurrentInfo()) info->OpenGameLink();
            close();
        }
        Play(SOUND::ui_click);
    } else if (_bu == buNo.Get()) {
        if (eTyle == TYLE::EnjoyingThisGame) {
            eTyle = TYLE::WouldYouMindGivingUsSomeFeedback;
            Draw();
        } else {
            close();
        }
        Play(SOUND::ui_back);
    }
}
