/*
 * Runs a dialog as a line index moved by presses. OnStart splits the text asset into lines, puts
 * the index before the first one and hides the box until Init shows it a second later. OnUpdate
 * counts down to the next button's return and passes presses to HandlePress, which calls NextText
 * or restarts the dialog. NextText alone moves the index forward, and it also starts the voice,
 * rearms the countdown and ends the dialog.
 */
#include "game/Module/DialogBox.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
}

void DialogBox::Reset() {
    iIndexConver = -1;
    isComplete = false;
    SetActive(buReset, false);
}

void DialogBox::OnUpdate() {
    // The count stays at or below zero once it runs out, so the button is switched on once per
    // line. A line shown with fSetDelayTime at 2 gets its button back after two seconds; a delay
    // of zero would never enter this branch.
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
        TheAudioManager* audio = TheAudioManager::GetInstance();
        // A line without a voice skips the Stop as well, so whatever is sounding then plays on.
        if (audio && line < auConversationData.size() && auConversationData[line]) {
            audio->SOUND.Stop();
            audio->SOUND.PlayOneShot(auConversationData[line], 1.0f);
        }
        fCountTime = fSetDelayTime;
        SetActive(objButtonNext, false);
        return;
    }
    // With three lines the index takes 0, 1 and 2, and the fourth call arrives here with 3. An
    // empty list completes on the first call.
    isComplete = true;
    IS_ACTIVE(false);
    SetActive(buReset, true);
    OnCompletedDialog.Post();
}
