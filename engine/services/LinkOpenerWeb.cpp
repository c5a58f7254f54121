#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/services/LinkOpener.h"

namespace engine {

bool LinkOpener::Open(const std::string&, const std::string& url, const std::string& shown) {
    // A new tab that cannot reach back into the game's page. (With "noopener" the browser gives
    // no handle back, so a blocked pop-up cannot be told apart; only a refusal is seen.)
    const int opened = EM_ASM_INT(
        {
            try {
                window.open(UTF8ToString($0), "_blank", "noopener");
                return 1;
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
