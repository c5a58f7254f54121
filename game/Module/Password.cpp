/*
 * Keeps a puzzle's solved flag, its entry in the player record and the consequences of solving in
 * step. The flag is loaded from the record at create and again at start. Solving, whether by an
 * answer or by Skip, goes through UNLOCKED(true), which schedules the delayed steps, sets the
 * flag, writes the record, and then posts the event and plays the feedback. The remaining methods
 * wrap pointer input, ray-casts, distances and sounds for derived puzzles.
 */
#include "game/Module/Password.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/media/AudioClipAsset.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Check/ProgressModel.h"
#include "game/Maincode/MainCode_Gameplay.h"
#include "game/Manager/TheAudioManager.h"
#include "game/Manager/TheDataManager.h"
#include "game/Manager/TheFirebaseManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Module/ActionFeedback.h"
#include "game/Module/Rooms/Room.h"
#include "game/Module/TheEventManager.h"

namespace {

bool DebugMode() {
    TheDataManager* data = TheDataManager::GetInstance();
    return data && data->eMODE() == TheDataManager::MODE::debug;
}

constexpr float kAfterFinishSeconds = 1.0f;

bool RecordSaysUnlocked(const std::string& id) {
    TheDataManager* data = TheDataManager::GetInstance();
    // Without a record (a failed read) the puzzle starts unsolved.
    return data && data->PLAYER_DATA && data->PLAYER_DATA->thisTheStatusOfPuzzles.GetUnlocked(id);
}

}  // namespace

void Password::LoadUnlockedFromRecord() {
    isUnlocked = RecordSaysUnlocked(strPuzzleId);
    isFlagLoaded = true;
}

bool Password::UNLOCKED() const {
    // The record is asked only until the flag has been loaded. After that a change made to the
    // record elsewhere goes unnoticed here until LoadUnlockedFromRecord runs again.
    return isUnlocked || (!isFlagLoaded && RecordSaysUnlocked(strPuzzleId));
}

void Password::OnCreate() {
    LoadUnlockedFromRecord();
}

void Password::OnStart() {
    LoadUnlockedFromRecord();
}

void Password::UNLOCKED(bool value) {
    // Asks UNLOCKED() and not the bare flag, so a puzzle that is solved in the record but not
    // loaded yet is also turned away; a second SetUnlock would toggle its entry back.
    if (!value || UNLOCKED()) return;
    TheDataManager::DebugLog("UNLOCKED");
    // Runs a second later, so SetFinish finds the flag set and the record step done.
    Schedule("SetFinish", kAfterFinishSeconds, [this] { SetFinish(); });
    if (isTurnBakPreviousRoomAfterFinish) {
        TheRoomManager* rooms = TheRoomManager::GetInstance();
        // The room is noted now because the player may have moved on by the time the delayed call
        // runs.
        engine::Ref<Room> solvedIn = rooms ? rooms->CURRENT_ROOM() : nullptr;
        Schedule("GoToPreviousRoom", kAfterFinishSeconds, [this, solvedIn] {
            // Left already (Back within the second): going "back" now would lead into the
            // puzzle room again.
            TheRoomManager* now = TheRoomManager::GetInstance();
            // If no room was known at the moment of solving, this test is passed over and the way
            // back is still taken.
            if (now && solvedIn && now->CURRENT_ROOM() != solvedIn.Get()) return;
            GoToPreviousRoom();
        });
    }
    // Set before the event goes out, so a listener asking UNLOCKED() hears true and a nested
    // UNLOCKED(true) stops at the guard.
    isUnlocked = true;
    // The record's SetUnlock toggles; the guard above makes this the only call per puzzle.
    if (TheDataManager* data = TheDataManager::GetInstance(); data && data->PLAYER_DATA)
        data->PLAYER_DATA->thisTheStatusOfPuzzles.SetUnlock(strPuzzleId, true);
    TheEventManager::PostOnPasswordEvent(TheEventManager::PASSWORD_EVENTS::unlocked, this);
    PlayClip(auUnlock);
    ActionFeedback::Solved(GetObject(), auUnlock != nullptr);
}

bool Password::IS_ALLOW_SKIP() const {
    return DebugMode() || isAllowSkip;
}

bool Password::IS_ALLOW_RESET() const {
    return DebugMode() || (isAllowReset && !UNLOCKED());
}

void Password::GoToPreviousRoom() {
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    if (!rooms) return;
    // Without a previous room the player stays where they are.
    if (Room* previous = rooms->PREVIOUS_ROOM()) rooms->Load(previous);
}

void Password::HideUI() {
    if (TheRoomManager* rooms = TheRoomManager::GetInstance()) rooms->Load(rooms->PREVIOUS_ROOM());
}

void Password::Skip() {
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlaySound(TheAudioManager::SoundManager::SOUND::ui_click);
    // Takes the same path as a right answer, so the record, the event and the delayed steps follow
    // here too.
    UNLOCKED(true);
    if (TheFirebaseManager* firebase = TheFirebaseManager::GetInstance())
        firebase->LogPuzzleSkip(strPuzzleId);
}

void Password::ResetPuzzle() {
    MainCode_Gameplay* gameplay = MainCode_Gameplay::GetInstance();
    if (gameplay && gameplay->thisCountTime.isInGame) PlayClip(auReset);
}

void Password::AddCamera(engine::Camera* camera) {
    thisRoomCamera = camera;
}

void Password::RegPuzzleID() {
    // The id is the key into the player record, so running this after the object was renamed
    // points the puzzle at a different entry.
    if (GetObject()) strPuzzleId = GetObject()->Name();
}

bool Password::IsPress() {
    return engine::Input::GetPointerDown();
}

bool Password::IsHeld() {
    return engine::Input::GetPointer();
}

bool Password::IsRelease() {
    return engine::Input::GetPointerUp();
}

engine::Object* Password::GetObjUnderPointer() {
    return thisRaycastClicker.GetObjCollider(thisRoomCamera.Get(),
                                             engine::Input::PointerPosition());
}

engine::Object* Password::GetPressedObject() {
    // The ray is cast only in the frame of the press; other frames cost no more than the input
    // test.
    return IsPress() ? GetObjUnderPointer() : nullptr;
}

engine::Vec2 Password::PointerWorldPos(engine::Camera* camera) const {
    engine::Camera* through = camera ? camera : thisRoomCamera.Get();
    // With neither camera the result is a default Vec2, which a caller can't tell from a real
    // position.
    if (!through) return {};
    return through->ScreenToWorldPoint(engine::Input::PointerPosition()).XY();
}

float Password::Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

float Password::Distance(const engine::Vec3& a, const engine::Vec3& b) {
    // Dropping z makes (0, 0, 9) and (3, 4, 0) lie 5 apart.
    return Distance(a.XY(), b.XY());
}

void Password::PlayClip(const std::shared_ptr<const engine::AudioClipAsset>& clip) {
    if (!clip) return;
    if (TheAudioManager* audio = TheAudioManager::GetInstance())
        audio->SOUND.PlayOneShot(clip, 1.f);
}

// The solved flag is not listed here; its value comes from the player record.
KEYHOLE_REFLECT(Password, engine::Component, FIELD(strPuzzleId), FIELD(isAllowSkip),
                FIELD(isAllowReset), FIELD(thisRoomCamera), FIELD(isTurnBakPreviousRoomAfterFinish),
                FIELD(auUnlock), FIELD(auReset), OPERATION(HideUI), OPERATION(CheckFinish),
                OPERATION(Skip), OPERATION(ResetPuzzle), OPERATION(RegPuzzleID))

// A puzzle of its own kind declares itself; this one stands for a kind that does not.
static const bool kPasswordProgress = ProgressModel::DeclareSolvedWhenReached<Password>();
