#include "game/Module/DialogBox.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioClip.h"
#include "engine/media/TextAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Module/RaycastClicker.h"
#include "game/Module/TrimText.h"

KEYHOLE_REFLECT(DialogBox, engine::Component, FIELD(txtConversationData), FIELD(auConversationData),
                FIELD(thisCamera), FIELD(objTextbox), FIELD(txtContent), FIELD(objButtonNext),
                FIELD(buReset), FIELD(fSetDelayTime), OPERATION(NextText), OPERATION(Reset),
                OPERATION(Init))

using SOUND = TheAudioManager::SoundManager::SOUND;

namespace {
void SetActive(const engine::Ref<engine::Object>& obj, bool value) {
    if (engine::Object* o = obj.Get()) o->SetActive(value);
}
}  // namespace

std::string DialogBox::TxtContent() const {
    return txtContent ? txtContent->text : std::string();
}

void DialogBox::TxtContent(const std::string& value) {
    if (txtContent) txtContent->text = value;
}

void DialogBox::SetContent(const std::string& _content) {
    TxtContent(_content);
}

bool DialogBox::IS_ACTIVE() const {
    return objTextbox && objTextbox->ActiveInHierarchy();
}

void DialogBox::IS_ACTIVE(bool value) {
    SetActive(objTextbox, value);
}

void DialogBox::OnCreate() {
    thisRaycastClicker = GetObject()->AddComponent<RaycastClicker>();
    TheEventManager::OnGameEvents.Subscribe(this, &DialogBox::HandleOnGameEvents);
    // A dialog shown behind an advert (the outro's opens when its film ends) starts interrupted.
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        isAdOnScreen = audio->IS_AD_ON_SCREEN();
    if (engine::World* world = GetObject()->GetWorld()) isAppPaused = world->IsAppPaused();
}

void DialogBox::HandleOnGameEvents(TheEventManager::GAME_EVENTS _event) {
    using GAME_EVENTS = TheEventManager::GAME_EVENTS;
    if (_event == GAME_EVENTS::OnAdOpened) Interrupted(isAdOnScreen, true);
    if (_event == GAME_EVENTS::OnAdClosed) Interrupted(isAdOnScreen, false);
}

void DialogBox::OnAppPause(bool paused) {
    Interrupted(isAppPaused, paused);
}

namespace {
bool LineSounds(const DialogBox& dialog, std::size_t line) {
    return line < dialog.auConversationData.size() && dialog.auConversationData[line];
}
}  // namespace

void DialogBox::Interrupted(bool& flag, bool value) {
    if (flag == value) return;
    const bool was = IsInterrupted();
    flag = value;
    const bool now = IsInterrupted();
    const int count = static_cast<int>(ConversationTextList.size());
    const bool onLine = iIndexConver >= 0 && iIndexConver < count && !isComplete;
    if (!was && now) {
        // A voice still speaking is cut off (an advert mutes it, the app away stops it).
        isVoiceCut = onLine && fVoiceLeft > 0.0f;
    }
    // Back from the last interruption: the player finds the line they were on, and hears it
    // again when its voice was cut.
    if (was && !now && onLine && IS_ACTIVE()) {
        ShowCurrentLine(isVoiceCut);
        isVoiceCut = false;
    }
}

void DialogBox::ShowCurrentLine(bool speak) {
    const auto line = static_cast<std::size_t>(iIndexConver);
    TxtContent(ConversationTextList[line]);
    if (speak) Speak(line);
}

void DialogBox::Speak(std::size_t line) {
    TheAudioManager* audio = TheAudioManager::GetInstance();
    if (!audio || !LineSounds(*this, line)) return;
    audio->SOUND.Stop();
    audio->SOUND.PlayOneShot(auConversationData[line], 1.0f);
    const engine::AudioClip* clip = auConversationData[line]->GetClip().get();
    fVoiceLeft = clip ? static_cast<float>(clip->Length()) : 0.0f;
}

void DialogBox::OnStart() {
    if (txtConversationData && txtConversationData->text) {
        ConversationTextList = TrimText::GetArrayString(txtConversationData->text->Text());
        Reset();
    }
    // The label is emptied after the lines are loaded, so Init shows an empty box; the first line
    // appears only when NextText is called.
    TxtContent("");
    IS_ACTIVE(false);
    Schedule("Init", 1.0f, [this] { Init(); });
}

void DialogBox::Init() {
    IS_ACTIVE(true);
    SetActive(buReset, false);
    // An open box with its speaker's name and nothing said reads as a dialog that hangs: it
    // opens on its first line, as the intro does.
    if (iIndexConver < 0 && !isComplete) NextText();
}

void DialogBox::Reset() {
    iIndexConver = -1;
    isComplete = false;
    SetActive(buReset, false);
}

void DialogBox::OnUpdate() {
    if (fVoiceLeft > 0.0f) fVoiceLeft -= engine::Time::DeltaTime();
    if (!isComplete && fCountTime > 0.0f) {
        fCountTime -= engine::Time::DeltaTime();
        if (fCountTime <= 0.0f) SetActive(objButtonNext, true);
    }
    // The press is read here and hit-tested: pointer hooks reach only the topmost collider's
    // own object, which is the button, not the box.
    if (engine::Input::GetPointerDown()) HandlePress();
}

void DialogBox::HandlePress() {
    if (!thisRaycastClicker) return;
    engine::Object* hit =
        thisRaycastClicker->GetObjCollider(thisCamera.Get(), engine::Input::PointerPosition());
    if (!hit) return;
    TheAudioManager* audio = TheAudioManager::GetInstance();
    if (hit == objButtonNext.Get()) {
        if (audio) audio->SOUND.PlaySound(SOUND::ui_click);
        NextText();
    } else if (hit == buReset.Get()) {
        if (audio) audio->SOUND.PlaySound(SOUND::ui_back);
        Reset();
        IS_ACTIVE(true);
        NextText();
    }
}

void DialogBox::NextText() {
    ++iIndexConver;
    if (iIndexConver < static_cast<int>(ConversationTextList.size())) {
        const auto line = static_cast<std::size_t>(iIndexConver);
        TxtContent(ConversationTextList[line]);
        fVoiceLeft = 0.0f;
        Speak(line);
        fCountTime = fSetDelayTime;
        SetActive(objButtonNext, false);
        // Spoken behind an advert or while away: said again on return.
        if (IsInterrupted()) isVoiceCut = true;
        return;
    }
    isComplete = true;
    IS_ACTIVE(false);
    SetActive(buReset, true);
    OnCompletedDialog.Post();
}
