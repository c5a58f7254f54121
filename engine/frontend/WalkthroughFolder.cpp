/*
 * Settles which data folder a walkthrough plays in and undoes that choice afterwards. Prepare
 * either leaves Paths alone or points it at a new temporary folder. Only the second case fills
 * temporary, which is how the destructor knows whether there is anything to undo.
 */
#include "engine/frontend/WalkthroughFolder.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/frontend/Walkthrough.h"
#include "engine/frontend/WalkthroughReadings.h"
#include "engine/storage/Paths.h"

namespace engine {

namespace {
bool HoldsSave(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return false;
    if (const auto& probe = WalkthroughReadings::GetSaveProbe()) return probe();
    // On an error is_empty returns false, so an unreadable folder counts as holding a save.
    return !std::filesystem::is_empty(root, ec);
}
}  // namespace

WalkthroughFolder::~WalkthroughFolder() {
    if (temporary.empty()) return;
    // The root moves away first, so Paths does not name a folder being deleted.
    Paths::SetRoot({});
    std::error_code ec;
    std::filesystem::remove_all(temporary, ec);
}

bool WalkthroughFolder::Prepare(const Walkthrough& w, bool chosen) {
    if (!w.fresh && !chosen) {
        std::cerr << "keyhole: " << w.file
                  << " plays on a saved game: give that game's folder with --data-dir\n";
        return false;
    }
    if (!w.fresh) return true;
    if (chosen) {
        if (!HoldsSave(Paths::Root())) return true;
        std::cerr << "keyhole: " << w.file << " starts a new game but " << Paths::Root().string()
                  << " holds a save, which a walkthrough never deletes: give an empty "
                     "--data-dir, or none for a temporary one\n";
        return false;
    }
    std::error_code ec;
    std::string name =
        (std::filesystem::temp_directory_path(ec) / "keyhole-walkthrough-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place. It must not run after a failed lookup:
    // the path would then be relative to the working directory.
    if (ec || !mkdtemp(name.data())) {
        std::cerr << "keyhole: cannot make a temporary data folder for " << w.file << "\n";
        return false;
    }
    temporary = name;
    Paths::SetRoot(temporary);
    Log::Info("keyhole: " + w.file + " plays a new game in " + temporary.string());
    return true;
}

}  // namespace engine
