#include <emscripten.h>

#include <cerrno>

#include "engine/storage/FileLock.h"

namespace engine {

// The page asks the browser for the store's lock before the game starts (web/pre.js); a second
// tab of the game does not get it and so never writes.
int FileLock::TryExclusive(int) {
    return EM_ASM_INT({ return Module["keyholeStoreLocked"] ? 1 : 0; }) ? 0 : EWOULDBLOCK;
}

void FileLock::Unlock(int) {}

}  // namespace engine
