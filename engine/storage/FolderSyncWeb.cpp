#include <emscripten.h>

#include <cerrno>
#include <map>
#include <utility>

#include "engine/storage/FolderSync.h"

namespace engine {
namespace {

// Who waits for a copy to IndexedDB, by the number the page hands back.
std::map<int, std::function<void(int)>>& Waiting() {
    static auto* waiting = new std::map<int, std::function<void(int)>>;
    return *waiting;
}
int nextWaiter = 1;

}  // namespace

// Files live in memory until the page copies them to IndexedDB (web/pre.js, FS.syncfs); this
// asks for a copy. A failed copy is told to the writes waiting for it (WhenStored); one that no
// write waited for is reported by the next write here, so the game tells the player.
int FolderSync::Sync(int) {
    const int failed = EM_ASM_INT({
        const failed = Module["keyholeStoreFailed"] ? 1 : 0;
        Module["keyholeStoreFailed"] = false;
        if (Module["keyholePersist"]) Module["keyholePersist"]();
        return failed;
    });
    if (!failed) return 0;
    errno = EIO;
    return -1;
}

// A write counts as kept once a copy that started after it has finished: the page holds the
// waiter until then.
void FolderSync::WhenStored(std::function<void(int error)> stored) {
    if (!stored) return;
    const int id = nextWaiter++;
    Waiting()[id] = std::move(stored);
    const int asked = EM_ASM_INT(
        {
            if (!Module["keyholeWhenStored"]) return 0;
            Module["keyholeWhenStored"]($0);
            return 1;
        },
        id);
    // No store to copy to (a run without the page's store): the files are as kept as they get.
    if (!asked) {
        std::function<void(int)> fn = std::move(Waiting()[id]);
        Waiting().erase(id);
        fn(0);
    }
}

}  // namespace engine

extern "C" {

// The page's answer for a waiter: its copy finished, or failed.
EMSCRIPTEN_KEEPALIVE void keyhole_store_copied(int id, int failed) {
    auto& waiting = engine::Waiting();
    auto it = waiting.find(id);
    if (it == waiting.end()) return;
    std::function<void(int)> stored = std::move(it->second);
    waiting.erase(it);
    stored(failed ? EIO : 0);
}
}
