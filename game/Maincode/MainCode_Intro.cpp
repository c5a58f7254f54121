/*
 * Runs the intro scene from its first delay to the opening of the gameplay. A timed routine brings
 * on the detective and speaks the first line; after that, taps resolved to colliders in OnUpdate
 * move the text on and finally switch to the second scene, whose events come in through
 * ProcessIntroEvent. The position in the script is not kept here: it is iIndex in the voice
 * manager's TextVoice, which the text board advances and OnUpdate reads. Skip raises isSkipped,
 * and from then on both the frame update and the intro events return at once.
 */
#include "game/Maincode/MainCode_Intro.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/media/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Button.h"
#include "game/Manager/MySceneManager.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheVoiceManager.h"
#include "game/Module/RaycastClicker.h"

// fCountTime, thisRacastClicker and the routine handle are left out of the reflected fields: they
// are state built up while the scene runs.
KEYHOLE_REFLECT(MainCode_Intro::TextBoard, void, FIELD(objTextbox), FIELD(txtContent),
                FIELD(objButtonNext), FIELD(fSetDelayTime))
KEYHOLE_REFLECT(MainCode_Intro, engine::Component, FIELD(thisCamera), FIELD(thisTextBoard),
                FIELD(objNextButton), FIELD(buSkip), FIELD(objMrDetective), FIELD(aniMrDetective),
                FIELD(objDocument), FIELD(objHouse), FIELD(objScene2), FIELD(objDoor),
                FIELD(aniHouseAtScene2), FIELD(auScene2RedHouse), FIELD(auScene2OpenDoor),
                FIELD(auScene2Starting), FIELD(auScene1DetetiveTalking),
                FIELD(auScene1ShowingDocument), FIELD(auSceneShowingHouse))

using EVENT = IntroEvent::EVENT;
using SCENE = TheUIManager::MySceneManager::SCENE;
using SOUND = TheAudioManager::SoundManager::SOUND;

namespace {
// An unassigned reference is passed over, so callers can hand in optional scene objects without
// checking them first.
void SetActive(const engine::Ref<engine::Object>& obj, bool value) {
    if (engine::Object* o = obj.Get()) o->SetActive(value);
}
void OpenGameplay() {
    if (TheUIManager* ui = TheUIManager::GetInstance())
        ui->SCENE_MANAGER->OpenScene(SCENE::Gameplay);
}
void Click() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(SOUND::ui_click);
}
// The result points into the voice manager itself, so a change to iIndex made through it is seen
// by the next caller. It is null when there is no manager, and callers have to test for that.
TheVoiceManager::TextVoice* Voice() {
    TheVoiceManager* voices = TheVoiceManager::GetInstance();
    return voices ? &voices->thisTextVoiceEng : nullptr;
}
}  // namespace

// ---- TextBoard

bool MainCode_Intro::TextBoard::IS_ACTIVE() const {
    // Asks about the whole hierarchy: a box that is switched on under a switched-off parent counts
    // as inactive, and so does an unassigned one.
    return objTextbox && objTextbox->ActiveInHierarchy();
}

void MainCode_Intro::TextBoard::IS_ACTIVE(bool value) {
    SetActive(objTextbox, value);
}

void MainCode_Intro::TextBoard::SetContent(const std::string& _content) {
    if (txtContent) txtContent->text = _content;
}

void MainCode_Intro::TextBoard::NextText() {
    TheVoiceManager::TextVoice* voice = Voice();
    // iIndex counts from zero, so the last line is iTotal - 1. With iTotal 8, a call at iIndex 7
    // leaves here before the text, the voice or the countdown is touched.
    if (!voice || voice->iIndex + 1 == voice->iTotal) return;
    ++voice->iIndex;
    SetContent(voice->GetText(voice->iIndex));
    voice->PlayVoice(voice->iIndex);
    // Restarts the wait for the new line. With the default of 2.0 the next button stays hidden
    // until the frame times passed to Update add up to 2 s.
    fCountTime = fSetDelayTime;
    SetActive(objButtonNext, false);
}

void MainCode_Intro::TextBoard::Update(float _deltaTime) {
    // A finished countdown stays at or below zero, so the button is switched on once per line and
    // not again in each later frame.
    if (fCountTime <= 0.0f) return;
    fCountTime -= _deltaTime;
    if (fCountTime <= 0.0f) SetActive(objButtonNext, true);
}

// ---- MainCode_Intro

void MainCode_Intro::OnCreate() {
    // An instance that is turned down as the singleton gets no clicker; OnStart and OnUpdate turn
    // it away too through IsAcceptedInstance.
    if (!RegisterSingleton()) return;
    thisRacastClicker = GetObject()->AddComponent<RaycastClicker>();
}

void MainCode_Intro::OnStart() {
    if (!IsAcceptedInstance()) return;
    engine::Time::SetTargetFrameRate(60);
    // The handle is kept so that Skip can stop the opening while it is still waiting.
    startingRoutine = StartRoutine(IeStarting());
    if (engine::Button* skip = buSkip.Get()) skip->onClick.Add([this] { Skip(); }, Life());
    TheEventManager::TriggerGameEvents(TheEventManager::GAME_EVENTS::OnSceneStarted);
}

// The two waits add up: the detective appears after 1 s and the first line is spoken after 2 s.
// That line needs no tap, so the taps handled in OnUpdate start from the second one.
engine::Routine MainCode_Intro::IeStarting() {
    co_await engine::WaitForSeconds(1.0f);
    SetActive(objMrDetective, true);
    co_await engine::WaitForSeconds(1.0f);
    if (engine::Animator* detective = aniMrDetective.Get()) detective->SetTrigger("isTalking");
    thisTextBoard.IS_ACTIVE(true);
    thisTextBoard.NextText();
}

void MainCode_Intro::OnUpdate() {
    // After a skip the countdown stands still as well, so the next button does not come back while
    // the gameplay loads.
    if (!IsAcceptedInstance() || isSkipped) return;
    thisTextBoard.Update(engine::Time::DeltaTime());
    if (!engine::Input::GetPointerDown() || !thisRacastClicker) return;
    // The tap is matched by object identity against the next button and the door; a hit on
    // anything else has no effect.
    engine::Object* hit =
        thisRacastClicker->GetObjCollider(thisCamera.Get(), engine::Input::PointerPosition());
    if (!hit) return;
    if (hit == objNextButton.Get()) {
        TheVoiceManager::TextVoice* voice = Voice();
        // Tested before NextText moves the index, so the line that completes the script stays up
        // until one more tap. That tap swaps the text box for the second scene and returns early,
        // without the click sound.
        if (voice && voice->isComplete()) {
            SetActive(objScene2, true);
            thisTextBoard.IS_ACTIVE(false);
            return;
        }
        if (engine::Animator* detective = aniMrDetective.Get()) detective->SetTrigger("isTalking");
        thisTextBoard.IS_ACTIVE(true);
        thisTextBoard.NextText();
        if (voice && voice->iIndex == 2)
            SetActive(objDocument, true);
        else if (voice && voice->iIndex == 7)
            SetActive(objHouse, true);
        Click();
    } else if (hit == objDoor.Get()) {
        // Sets just the animation going; the sounds and the change to the gameplay come back as
        // events to ProcessIntroEvent.
        if (engine::Animator* house = aniHouseAtScene2.Get()) house->SetTrigger("red");
    }
}

void MainCode_Intro::PlayOneShot(const AudioClipPtr& _au) {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlayOneShot(_au, 1.0f);
}

void MainCode_Intro::ProcessIntroEvent(EVENT _event) {
    // The animations run on under the loading cover after a skip: they neither sound nor open
    // the gameplay a second time.
    if (isSkipped) return;
    switch (_event) {
        case EVENT::go_to_gameplay:
            OpenGameplay();
            break;
        case EVENT::sound_scene2_red_house:
            PlayOneShot(auScene2RedHouse);
            break;
        case EVENT::sound_scene2_open_door:
            PlayOneShot(auScene2OpenDoor);
            break;
        case EVENT::sound_scene2_starting:
            PlayOneShot(auScene2Starting);
            break;
        case EVENT::sound_scene1_detective_talking:
            PlayOneShot(auScene1DetetiveTalking);
            break;
        case EVENT::sound_scene1_showing_document:
            PlayOneShot(auScene1ShowingDocument);
            break;
        case EVENT::sound_scene1_showing_house:
            PlayOneShot(auSceneShowingHouse);
            break;
    }
    // A value without a reflected name is logged as its number. Events dropped after a skip do not
    // get this far and leave no log entry.
    const std::string* name = engine::EnumInfoOf<EVENT>().NameOf(static_cast<std::int64_t>(_event));
    engine::Log::Info(name ? *name : std::to_string(static_cast<int>(_event)));
}

void MainCode_Intro::Skip() {
    // A second press ends here, so it neither cuts the sound again nor asks for the scene again.
    if (isSkipped) return;
    isSkipped = true;
    // Before the first line the opening would still speak it, 2 s in, under the cover.
    if (startingRoutine.id != 0) StopRoutine(startingRoutine);
    if (TheAudioManager* audio = TheAudioManager::GetInstance()) {
        // Stop has to come before the click, or it would cut the click off too.
        audio->SOUND.Stop();
        audio->SOUND.PlaySound(SOUND::ui_click);
    }
    OpenGameplay();
}
