// A JSON asset (sprite, tone, timeline, hint, theme, ...) read by the asset library.
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "FuzzTarget.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"

KEYHOLE_FUZZ_TARGET(asset) {
    fuzz::QuietLog();
    fuzz::WriteFile(fuzz::ScratchContent() / "assets" / "fuzz.json", data, size);
    engine::AssetLibrary assets(fuzz::ScratchContent() / "assets");
    std::vector<engine::ContentProblem> problems;
    const auto asset = assets.Load("fuzz.json", problems);
    fuzz::Check(asset != nullptr || !problems.empty(), "a refused asset has a problem");
    return 0;
}
