#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <string>

#include "ServicesOption.h"
#include "engine/content/Content.h"
#include "engine/core/Harness.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"

namespace {

// Until the content scenes arrive, the app starts in a small scene of its own.
void RegisterBootScene() {
    engine::SceneManager::RegisterBuilder("Boot", [](engine::World& world, engine::Scene&) {
        world.CreateObject("Boot");
        engine::Log::Info("Boot scene ready");
        return true;
    });
}

}  // namespace

int main(int argc, char** argv) {
    engine::Content::Install();
    CLI::App app{"Keyhole: an escape-room detective adventure"};
    bool version = false;
    bool headless = false;
    int frames = 60;
    std::string scene;
    std::uint64_t seed = 0;
    bool haveSeed = false;
    std::string dataDir;
    app.add_flag("--version", version, "Print the version and exit");
    app.add_option("--data-dir", dataDir, "Folder for settings and saves (default: XDG data home)");
    app.add_flag("--headless", headless, "Run without a window on the virtual clock");
    app.add_option("--frames", frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
    app.add_option("--scene", scene, "Scene to start in (default: the first registered)");
    app.add_option("--seed", seed, "Seed of the random source")->each([&](const std::string&) {
        haveSeed = true;
    });
    std::string servicesFile;
    AddServicesOption(app, servicesFile);
    CLI11_PARSE(app, argc, argv);
    if (!dataDir.empty()) engine::Paths::SetRoot(dataDir);
    if (version) {
        std::cout << "keyhole " << KEYHOLE_VERSION << "\n";
        return 0;
    }
    if (!ApplyServicesOption(servicesFile)) return 2;
    if (!headless) {
        std::cerr << "keyhole: the window front end is not available yet; run with --headless\n";
        return 2;
    }
    RegisterBootScene();
    if (haveSeed) engine::Random::Seed(seed);
    if (scene.empty()) scene = engine::SceneManager::BuilderNames().front();
    engine::Harness harness;
    if (!harness.LoadScene(scene)) {
        engine::Log::Error("keyhole: cannot load scene '" + scene + "'");
        return 1;
    }
    harness.Step(frames);
    engine::Log::Info("keyhole: ran " + std::to_string(frames) + " frames of '" + scene + "'");
    return 0;
}
