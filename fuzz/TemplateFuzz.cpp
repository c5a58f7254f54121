// A template checked as if placed once on its own.
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "FuzzTarget.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"

KEYHOLE_FUZZ_TARGET(template) {
    fuzz::QuietLog();
    fuzz::WriteFile(fuzz::ScratchContent() / "templates" / "Fuzz.json", data, size);
    engine::AssetLibrary assets(fuzz::RealContent() / "assets");
    // The loader is rooted at the scratch folder, where the input was just written, while assets
    // come from the real content, so names the game ships can be found.
    engine::SceneLoader loader(fuzz::ScratchContent(), assets);
    (void)loader.CheckTemplate("Fuzz");
    return 0;
}
