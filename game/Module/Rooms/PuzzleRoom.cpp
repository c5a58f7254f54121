/*
 * Ties a room to its puzzle. Creation stores the Password found on or below the room's object and
 * lends it the room's camera, while a lookup made before that searches afresh each time. A
 * reference that is already set wins over the search in both paths. Static initialisation also
 * declares the type to the progress model, which adds each such room.
 */
#include "game/Module/Rooms/PuzzleRoom.h"

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/Check/ProgressModel.h"
#include "game/Manager/TheDataManager.h"
#include "game/Module/Password.h"

Password* PuzzleRoom::FindPassword() const {
    engine::Object* o = GetObject();
    if (!o) return nullptr;
    if (Password* own = o->GetComponent<Password>()) return own;
    return o->GetComponentInChildren<Password>(true);
}

void PuzzleRoom::OnCreate() {
    Room::OnCreate();
    if (!_password) _password = FindPassword();
    Password* password = _password.Get();
    if (!password) {
        TheDataManager::DebugLog((GetObject() ? GetObject()->Name() : std::string()) +
                                 ": Password is null!");
        return;
    }
    if (!password->thisRoomCamera) password->thisRoomCamera = thisRoomCamera;
}

Password* PuzzleRoom::thisPassword() const {
    if (Password* authored = _password.Get()) return authored;
    return FindPassword();
}

// Looks on this object only, unlike FindPassword, and replaces both the stored puzzle and any
// camera the puzzle already had, where OnCreate would keep them.
void PuzzleRoom::AutoGetPassword() {
    if (Password* password = GetComponent<Password>()) {
        _password = password;
        password->thisRoomCamera = thisRoomCamera;
        return;
    }
    TheDataManager::DebugLog((GetObject() ? GetObject()->Name() : std::string()) +
                             ": Password is null!");
}

KEYHOLE_REFLECT(PuzzleRoom, Room, FIELD(_password), OPERATION(AutoGetPassword))

static const bool kPuzzleRoomProgress =
    ProgressModel::Declare<PuzzleRoom>([](const PuzzleRoom& r, ProgressModel& m) { m.AddRoom(r); });
