#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/services/LinkOpener.h"

namespace engine {

bool LinkOpener::Open(const std::string&, const std::string& url, const std::string& shown) {
    // A new tab that cannot reach back into the game's page; a blocked pop-up says so.
    const int opened = EM_ASM_INT(
        {
            try {
                return window.open(UTF8ToString($0), "_blank", "noopener") != = undefined ? 1 : 0;
            } catch (e) {
                return 0;
            }
        },
        url.c_str());
    if (!opened) {
        Log::Error("App: the browser did not open link " + shown);
        return false;
    }
    return true;
}

}  // namespace engine
