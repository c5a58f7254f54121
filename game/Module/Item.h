#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/Module/ItemCameraControl.h"

class ThePartOfItemManager;
class Room;
namespace engine {
class AudioClipAsset;
}

/// The base of everything tappable in a room that is not a pick-up or a puzzle: a tap first
/// zooms in on the item's close-up camera when it has one, then runs TouchMe.
class Item : public engine::Component {
  public:
    using ItemCameraControl = ::ItemCameraControl;

    ItemCameraControl thisItemCameraControl;
    std::shared_ptr<const engine::AudioClipAsset> auTouching;

    // Overridable steps, in slot order.
    void OnCreate() override {}
    virtual void Init() {}
    /// Ignores taps over the UI; zooms in first when the close-up camera is not active.
    void OnTap(const engine::PointerEvent& e) override;
    /// The item's action; the base plays auTouching.
    virtual void TouchMe();
    void OnEnable() override {}
    void OnDisable() override {}

    /// A one-shot of `clip` at volume 1 (nothing for no clip).
    static void PlayClip(const std::shared_ptr<const engine::AudioClipAsset>& clip);
    /// Asks the room manager to switch to `room` (nothing for no room).
    static void LoadRoom(Room* room);
    /// "locked" in the note line.
    static void ShowLocked();
    /// Puts the inventory's selected item into `part`: true when it was taken. An item it does
    /// not need, or no item while it is incomplete, is refused on this item (shake, `lockedSound`
    /// or the shared locked sound, selection ended).
    bool PutSelectedItemIn(
        ThePartOfItemManager& part,
        const std::shared_ptr<const engine::AudioClipAsset>& lockedSound = nullptr);
};
