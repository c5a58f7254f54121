#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Module/Base/MySingleton.h"

class Room;

/// Holds the scene's rooms, switches between them (through black when both rooms ask for it),
/// tracks every room the player was sent to and resumes in the last main room.
class TheRoomManager : public MySingleton<TheRoomManager> {
  public:
    /// The black cover a switch fades through. BlackFadeIn serves when it exists; tests may
    /// install their own through FindFadeCover.
    struct FadeCover {
        std::function<void()> FadeIn;
        std::function<void()> FadeOut;
        std::function<bool()> isDone;
    };
    /// Finds the cover for a switch; unset means the game's BlackFadeIn (when built in).
    static inline std::function<std::optional<FadeCover>()> FindFadeCover;

    std::vector<engine::Ref<Room>> ListAllRoom;
    /// The room to start in in debug mode.
    engine::Ref<Room> thisStartingRoom;
    /// Every room passed to Load, in call order; never trimmed.
    std::vector<engine::Ref<Room>> ListTrackingRoomOfPlayer;
    engine::Ref<Room> _previousRoom;
    engine::Ref<Room> _currentRoom;
    bool isLoading = false;

    Room* CURRENT_ROOM() const { return _currentRoom.Get(); }
    void CURRENT_ROOM(Room* value) { _currentRoom = value; }
    /// The last tracked room whose class is exactly Room (puzzle rooms skipped), or nothing.
    Room* PREVIOUS_ROOM() const;

    /// Switches to `_room` (nothing without a room); the room is tracked even when a switch in
    /// progress drops the request.
    void Load(Room* _room);
    /// Activates `_activeRoom` and deactivates every other room, in list order.
    void UpdateRoomStatus(Room* _activeRoom);
    /// The room at `_index` clamped to the list, or nothing for an empty list.
    Room* GetRoom(int _index) const;
    /// Authoring command "Auto update rooms to list": the first room under each direct child.
    void AutoUpdateRoomToList();

    /// The switch itself.
    engine::Routine IeLoadRoom(engine::Ref<Room> _room);

    void OnCreate() override;
    void OnStart() override;
};
