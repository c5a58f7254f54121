#include "game/Manager/TheRoomManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/PictureDecoder.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/BlackFadeIn.h"
#include "game/Module/Rooms/Room.h"

namespace {

// Seconds a switch waits at most for its room's pictures.
constexpr double kMostPictureWait = 0.25;

std::optional<TheRoomManager::FadeCover> CurrentFadeCover() {
    // An installed finder decides alone: when it returns nothing, BlackFadeIn is not tried and the
    // switch happens without a fade.
    if (TheRoomManager::FindFadeCover) return TheRoomManager::FindFadeCover();
    if (BlackFadeIn* fade = BlackFadeIn::GetInstance()) {
        // The callbacks are called across frames, so they hold a Ref that can be tested instead of
        // a raw pointer.
        engine::Ref<BlackFadeIn> ref = fade;
        return TheRoomManager::FadeCover{
            [ref] {
                if (ref) ref->FadeIn();
            },
            [ref] {
                if (ref) ref->FadeOut();
            },
            // A cover destroyed or inactive mid-fade cannot finish it and must not hold the
            // switch (and every later one) forever.
            [ref] { return !ref || !ref->IsActiveAndEnabled() || ref->isDone(); }};
    }
    return std::nullopt;
}

}  // namespace

void TheRoomManager::OnCreate() {
    if (!RegisterSingleton()) return;
    // An empty entry keeps its slot: with nothing at 1, the room at 2 still gets iIndex 2,
    // matching what GetRoom expects.
    for (std::size_t i = 0; i < ListAllRoom.size(); ++i)
        if (Room* room = ListAllRoom[i].Get()) room->iIndex = static_cast<int>(i);
}

void TheRoomManager::OnStart() {
    if (!IsAcceptedInstance()) return;
    TheDataManager::DebugLog("starttt");
    TheDataManager* data = TheDataManager::GetInstance();
    // Debug mode ignores the stored room; with no starting room set, Load returns and no room is
    // opened.
    if (data && data->eMode == TheDataManager::MODE::debug) {
        Load(thisStartingRoom.Get());
        return;
    }
    if (ListAllRoom.empty()) {
        TheDataManager::DebugLog("TheRoomManager: no rooms to start in");
        return;
    }
    int index = 0;
    if (data && data->PLAYER_DATA) {
        index = data->PLAYER_DATA->iCurrentRoom;
    } else {
        TheDataManager::DebugLog("TheRoomManager: no player record, starting in the first room");
    }
    // A stored room from a longer room list of an older version: start over in the first room.
    if (index < 0 || index >= static_cast<int>(ListAllRoom.size())) {
        TheDataManager::DebugLog("TheRoomManager: stored room " + std::to_string(index) +
                                 " is not in the room list, starting in the first room");
        index = 0;
    }
    Load(ListAllRoom[static_cast<std::size_t>(index)].Get());
}

Room* TheRoomManager::PREVIOUS_ROOM() const {
    for (auto it = ListTrackingRoomOfPlayer.rbegin(); it != ListTrackingRoomOfPlayer.rend(); ++it) {
        Room* room = it->Get();
        // A dynamic_cast would accept derived rooms as well, hence the comparison of exact types.
        if (room && typeid(*room) == typeid(Room)) return room;
    }
    return nullptr;
}

void TheRoomManager::Load(Room* _room) {
    if (!_room) return;
    // Tracking the room first would let PREVIOUS_ROOM in the routine find `_room` itself instead
    // of the room being left.
    StartRoutine(IeLoadRoom(_room));
    ListTrackingRoomOfPlayer.emplace_back(_room);
}

engine::Routine TheRoomManager::IeLoadRoom(engine::Ref<Room> _room) {
    if (isLoading) co_return;
    isLoading = true;
    // The room's pictures are decoded while the cover runs, so its first frame does not stall.
    std::shared_ptr<const engine::PictureDecoder::Batch> pictures;
    if (_room && _room->GetObject())
        pictures = engine::PictureDecoder::Prepare(
            engine::PictureDecoder::PicturesUnder(*_room->GetObject()));
    Room* previous = PREVIOUS_ROOM();
    if (_room && _room->isRequireFaceEff && previous && previous->isRequireFaceEff) {
        if (std::optional<FadeCover> cover = CurrentFadeCover()) {
            if (cover->FadeIn) cover->FadeIn();
            if (cover->isDone) co_await engine::WaitUntil(cover->isDone);
            if (cover->FadeOut) cover->FadeOut();
        }
    }
    if (pictures && !engine::PictureDecoder::IsReady(*pictures)) {
        // Late pictures are waited for a little; past that the first frame decodes the rest.
        const double until = engine::Time::RealtimeSinceStartup() + kMostPictureWait;
        co_await engine::WaitUntil([&pictures, until] {
            return engine::PictureDecoder::IsReady(*pictures) ||
                   engine::Time::RealtimeSinceStartup() >= until;
        });
    }
    Room* room = _room.Get();
    if (!room) {
        // The room went away while the screen was black.
        isLoading = false;
        co_return;
    }
    _currentRoom = room;
    room->IS_ACTIVE(true);
    UpdateRoomStatus(_currentRoom.Get());
    if (TheDataManager* data = TheDataManager::GetInstance(); data && data->PLAYER_DATA)
        data->PLAYER_DATA->thisUnlockedRoomManager.Add(room);
    isLoading = false;
}

void TheRoomManager::UpdateRoomStatus(Room* _activeRoom) {
    // Copy: room listeners may touch the list.
    const std::vector<engine::Ref<Room>> rooms = ListAllRoom;
    for (const auto& ref : rooms)
        if (Room* room = ref.Get()) room->IS_ACTIVE(room == _activeRoom);
}

Room* TheRoomManager::GetRoom(int _index) const {
    if (ListAllRoom.empty()) return nullptr;
    // With 4 rooms, index 9 becomes 3 and -2 becomes 0. An empty entry at the resulting index
    // still gives null.
    const int last = static_cast<int>(ListAllRoom.size()) - 1;
    return ListAllRoom[static_cast<std::size_t>(std::clamp(_index, 0, last))].Get();
}

void TheRoomManager::AutoUpdateRoomToList() {
    ListAllRoom.clear();
    engine::Transform* t = GetTransform();
    for (std::size_t i = 0; t && i < t->ChildCount(); ++i) {
        // A child without a room adds nothing, so list positions can differ from child positions.
        if (Room* room = t->GetChild(i)->GetObject()->GetComponentInChildren<Room>(true))
            ListAllRoom.emplace_back(room);
    }
}

KEYHOLE_REFLECT(TheRoomManager, engine::Component, FIELD(isDontDestroyMe), FIELD(ListAllRoom),
                FIELD(thisStartingRoom))

// A new game starts in the first room of the list.
static const bool kTheRoomManagerProgress =
    ProgressModel::Declare<TheRoomManager>([](const TheRoomManager& r, ProgressModel& m) {
        for (const auto& room : r.ListAllRoom)
            if (room) m.AddRoom(*room);
        if (!r.ListAllRoom.empty()) m.StartIn(r.ListAllRoom.front().Get());
    });
