#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/Module/RaycastClicker.h"

namespace engine {
class AudioClipAsset;
class Camera;
class Object;
}  // namespace engine

/// The base of every puzzle. Keeps the solved flag in step with the player record, runs what
/// solving means (record, save, `unlocked` event, sound, optional way back), and offers the
/// skip, reset and leave operations of the gameplay screen. A puzzle reports success only by
/// setting UNLOCKED(true); it never writes the record itself.
///
/// Conventions for puzzles: input is the primary pointer only (IsPress / IsHeld / IsRelease);
/// a tap on a piece is a ray-cast through the room camera (GetObjUnderPointer); positions are
/// planar (PointerWorldPos, Distance); sounds are one-shots at full volume (PlayClip); delays
/// are the component's scheduled calls in game seconds; input is ignored once solved
/// (IsInputLocked).
class Password : public engine::Component {
  public:
    std::string strPuzzleId;
    bool isAllowSkip = false;
    bool isAllowReset = false;
    /// Finds the piece under a screen point; holds nothing that matters between calls.
    RaycastClicker thisRaycastClicker;
    /// The puzzle room's camera: every conversion and ray-cast of the puzzle goes through it.
    engine::Ref<engine::Camera> thisRoomCamera;
    /// Solving returns to the previous room one second later.
    bool isTurnBakPreviousRoomAfterFinish = false;
    std::shared_ptr<const engine::AudioClipAsset> auUnlock;
    std::shared_ptr<const engine::AudioClipAsset> auReset;
    /// The solved flag; mirrors the player record.
    bool isUnlocked = false;

    /// The solved flag. A puzzle not created yet (its room never visited in this run) answers
    /// from the player record, so doors, closets and hints elsewhere see it solved.
    bool UNLOCKED() const;
    /// True runs the unlock sequence once; false, or true again, changes nothing.
    void UNLOCKED(bool value);
    /// Debug mode offers skip on every puzzle.
    bool IS_ALLOW_SKIP() const;
    /// Debug mode offers reset on every puzzle; otherwise only on an unsolved one that allows it.
    bool IS_ALLOW_RESET() const;

    // Overridable steps, in slot order.
    /// Reads the solved flag from the player record.
    void OnCreate() override;
    /// Reads the solved flag again; a puzzle adding its own start runs this first.
    void OnStart() override;
    /// Leaves the puzzle room (the gameplay exit button): back to the previous room.
    virtual void HideUI();
    /// Tests the current state against the answer; sets UNLOCKED on success.
    virtual void CheckFinish() {}
    /// Runs one second after the puzzle became solved.
    virtual void SetFinish() {}
    /// Solves the puzzle without an answer (paid for by the skip popup).
    virtual void Skip();
    /// Back to the starting state; the base only plays auReset once the scene has settled.
    virtual void ResetPuzzle();

    /// Authoring: sets thisRoomCamera.
    void AddCamera(engine::Camera* camera);
    /// Authoring: the puzzle's id is its object's name.
    void RegPuzzleID();

    // Input and sound conventions shared by the puzzle families.
    /// The primary pointer went down this frame.
    static bool IsPress();
    /// The primary pointer is down.
    static bool IsHeld();
    /// The primary pointer went up this frame.
    static bool IsRelease();
    /// The scene object under the pointer through the room camera, or nothing.
    engine::Object* GetObjUnderPointer();
    /// On a press this frame, the object under the pointer; otherwise nothing.
    engine::Object* GetPressedObject();
    /// The pointer in world x/y through `camera` (the room camera when none is given).
    engine::Vec2 PointerWorldPos(engine::Camera* camera = nullptr) const;
    /// Planar distance: z is ignored.
    static float Distance(engine::Vec2 a, engine::Vec2 b);
    static float Distance(const engine::Vec3& a, const engine::Vec3& b);
    /// A one-shot of `clip` at volume 1 through the sound manager (nothing for no clip).
    static void PlayClip(const std::shared_ptr<const engine::AudioClipAsset>& clip);
    /// Solved puzzles take no more input.
    bool IsInputLocked() const { return isUnlocked; }

  private:
    bool isFlagLoaded = false;
    void LoadUnlockedFromRecord();
    /// Loads the room manager's previous room, if there is one.
    void GoToPreviousRoom();
};
