#include <emscripten.h>

#include <cerrno>

#include "engine/storage/FolderSync.h"

namespace engine {

// Files live in memory until the page copies them to IndexedDB (web/pre.js, FS.syncfs). A write
// counts as stored once that copy has finished; when the last copy failed, this write reports it
// so the game tells the player, and the copy is tried again.
int FolderSync::Sync(int) {
    const int failed = EM_ASM_INT({
        const failed = Module["keyholeStoreFailed"] ? 1 : 0;
        if (Module["keyholePersist"]) Module["keyholePersist"]();
        return failed;
    });
    if (!failed) return 0;
    errno = EIO;
    return -1;
}

// The save writer's outcome: told as the page's copy stands now (Sync above reports a failed
// earlier copy).
void FolderSync::WhenStored(std::function<void(int error)> stored) {
    if (stored) stored(0);
}

}  // namespace engine
