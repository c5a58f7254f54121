#include "Module/Rooms/PuzzleRoom.h"

#include "Manager/TheDataManager.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

// The puzzle base arrives with the puzzles; until then a puzzle room holds none.
#if __has_include("Module/Password.h")
#include "Module/Password.h"
#define KEYHOLE_HAS_PASSWORD 1
#endif

void PuzzleRoom::AutoGetPassword() {
#ifdef KEYHOLE_HAS_PASSWORD
    if (Password* password = GetComponent<Password>()) {
        _password = password;
        password->thisRoomCamera = thisRoomCamera;
        return;
    }
#endif
    TheDataManager::DebugLog((GetObject() ? GetObject()->Name() : std::string()) +
                             ": Password is null!");
}

#ifdef KEYHOLE_HAS_PASSWORD
KEYHOLE_REFLECT(PuzzleRoom, Room, FIELD(_password))
#else
KEYHOLE_REFLECT(PuzzleRoom, Room)
#endif
