// Scene text loaded into a world over the game's real content, then one frame run.
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "FuzzTarget.h"
#include "engine/content/AssetLibrary.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"

KEYHOLE_FUZZ_TARGET(scene) {
    fuzz::QuietLog();
    engine::AssetLibrary assets(fuzz::RealContent() / "assets");
    engine::SceneLoader loader(fuzz::RealContent(), assets);
    engine::World world;
    std::vector<engine::ContentProblem> problems;
    const bool loaded = loader.LoadText(std::string_view(reinterpret_cast<const char*>(data), size),
                                        "fuzz", world, &problems);
    fuzz::Check(loaded || !problems.empty(), "a refused scene has a problem");
    if (loaded) world.Frame();
    return 0;
}
