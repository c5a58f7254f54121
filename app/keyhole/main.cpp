/*
 * Turns the command line into a set of front-end options, prepares the process for them, and runs
 * the front end, whose result is the exit code. Parsing only fills local variables in main; the
 * folders, screen size, services and walkthrough are settled afterwards, each able to end the run
 * early. The order matters: the content folder must be set before a walkthrough is looked up by
 * name, the data folder before its lock is taken, and the scenes registered before a default one
 * is picked. A walkthrough's own scene and screen size replace those given as options.
 */
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndTestScene.h"
#include "GameOverlayLines.h"
#include "PopupsPlayScene.h"
#include "ServicesOption.h"
#include "app/CommandLine.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLocator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/frontend/FrontEnd.h"
#include "engine/frontend/Walkthrough.h"
#include "engine/frontend/WalkthroughFolder.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/services/App.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "game/Manager/TheDataManager.h"

namespace {

// The smallest scene there is (--scene Boot).
void RegisterBootScene() {
    engine::SceneManager::RegisterBuilder("Boot", [](engine::World& world, engine::Scene&) {
        world.CreateObject("Boot");
        engine::Log::Info("Boot scene ready");
        return true;
    });
}

// The scene a plain `keyhole` starts in: the game's menu, else the richest playable test scene
// present (the front end's own is always there).
std::string FirstScene() {
    // The list is in order of preference and the first registered name wins, so with TestHouse and
    // TestPopupsPlay present but no MainMenu the result is TestHouse. Call this only after the
    // scenes are registered.
    for (const char* name : {"MainMenu", "TestHouse", "TestPopupsPlay"})
        if (engine::SceneManager::HasScene(name)) return name;
    return "FrontEndTest";
}

// The data manager's screenshot key draws the current frame through the software painter.
void InstallScreenshotCapture() {
    // The lambda captures nothing and looks up the world and the screen size at each call, so it
    // can be installed before a world exists.
    TheDataManager::CaptureScreenshot = [](const std::string& path) {
        const engine::World* world = engine::World::Current();
        // Without a current world the request is dropped: no file and no log line.
        if (!world) return;
        const engine::SaveResult saved = engine::SceneRenderer::RenderToPng(
            *world, engine::App::ScreenWidth(), engine::App::ScreenHeight(), path);
        if (saved)
            engine::Log::Info("screenshot written to " + path);
        else
            engine::Log::Error("screenshot failed: " + saved.error);
    };
}

// The walkthrough named on the command line: a file, or NAME for walkthroughs/NAME.json of the
// content folder. Problems are printed like keyhole-check's; nullptr then.
std::shared_ptr<const engine::Walkthrough> ReadWalkthrough(const std::string& given) {
    // The text is tried as a path first. "Demo" becomes walkthroughs/Demo.json only if nothing of
    // that name exists here, while "runs/Demo" and "Demo.json" stay paths as given.
    std::filesystem::path path = given;
    std::error_code ec;
    // A name may hold dots ("DemoRestart.01Study"): only ".json" marks a file name.
    if (!std::filesystem::exists(path, ec) && path.extension() != ".json" && !given.empty() &&
        given.find('/') == std::string::npos)
        path = engine::Content::Directory() / "walkthroughs" / (given + ".json");
    std::vector<engine::ContentProblem> problems;
    auto walkthrough = engine::Walkthrough::Read(path, path.string(), problems);
    // Printed before the result is tested, so problems found in a walkthrough that could still be
    // read are shown too.
    for (const std::string& line : engine::ProblemLines(problems)) std::cout << line << "\n";
    if (!walkthrough) return nullptr;
    return std::make_shared<const engine::Walkthrough>(std::move(*walkthrough));
}

}  // namespace

int main(int argc, char** argv) {
    engine::Content::Install();
    CLI::App app{"Keyhole: an escape-room detective adventure"};
    CommandLine line(app, "keyhole");
    line.ExtraArgumentHint(" (keyhole takes options only, see --help)");
    // CLI11 writes into these variables by reference while parsing, so they must outlive the
    // parse, and their starting values serve as the defaults.
    bool version = false;
    engine::FrontEndOptions options;
    int frames = 60;
    std::string screen = "2340x1080";
    std::string screenshot;
    std::uint64_t seed = 0;
    // Needed because 0 is itself a valid seed, so the value alone can't tell whether --seed was
    // given.
    bool haveSeed = false;
    std::string dataDir;
    app.add_flag("--version", version, "Print the version and exit");
    line.Accepts(app.add_option("--screen", screen, "The game's screen size WIDTHxHEIGHT in pixels")
                     ->capture_default_str(),
                 "a size WIDTHxHEIGHT");
    line.Accepts(app.add_option("--data-dir", dataDir,
                                "Folder for settings and saves (default: XDG data home)"),
                 "a folder");
    app.add_flag("--headless", options.headless, "Run without a window on the virtual clock");
    // The option is kept so that its count can later tell an explicit --frames 60 from the
    // untouched default.
    CLI::Option* framesOption = line.Accepts(
        app.add_option("--frames", frames,
                       "Frames to run (headless default 60; the window runs until closed)")
            ->check(CommandLine::WholeNumber(0, std::numeric_limits<int>::max(),
                                             "a whole number of 0 or more")),
        "a whole number of 0 or more");
    line.Accepts(app.add_option("--scene", options.scene,
                                "Scene to start in (default: MainMenu, else TestHouse, else "
                                "TestPopupsPlay, else FrontEndTest)"),
                 "a scene name");
    // The range ends at the largest long long, so the upper half of what the unsigned seed could
    // hold is refused.
    line.Accepts(app.add_option("--seed", seed, "Seed of the random source")
                     ->check(CommandLine::WholeNumber(0, std::numeric_limits<long long>::max(),
                                                      "a whole number of 0 or more"))
                     ->each([&](const std::string&) { haveSeed = true; }),
                 "a whole number of 0 or more");
    line.Accepts(
        app.add_option("--screenshot", screenshot,
                       "Write the last frame as PNG or JPEG, by the name's ending (drawn in "
                       "software, no display needed)")
            ->check(CLI::Validator(
                [](std::string& name) -> std::string {
                    // For a CLI11 validator an empty string means accepted and other text is the
                    // error. Checking here refuses a bad ending before the run instead of after
                    // its last frame.
                    if (engine::Screenshot::FormatFor(name) != engine::Screenshot::Format::None)
                        return {};
                    return "'" + name + "' must end in .png, .jpg or .jpeg";
                },
                "FILE")),
        "a file name ending in .png, .jpg or .jpeg");
    app.add_flag("--debug", options.debug,
                 "Show frames per second, scene, room, popups and selected item");
    std::string walkthroughFile;
    line.Accepts(app.add_option("--walkthrough", walkthroughFile,
                                "Play a walkthrough (FILE, or NAME in the content's "
                                "walkthroughs/) and exit 0 when every step holds"),
                 "a walkthrough file or name");
    std::string contentDir;
    line.Accepts(
        app.add_option("--content", contentDir,
                       "Content folder (default: the one next to the program, else the build's)"),
        "a folder");
    std::string servicesFile;
    line.Accepts(AddServicesOption(app, servicesFile), "a services file (JSON)");
    // A negative result means carry on; 0 or more is the exit code to leave with.
    if (const int exit = line.Parse(argc, argv); exit >= 0) return exit;
    // Answered before the content search, so it works even where no content folder can be found.
    if (version) {
        std::cout << "keyhole " << KEYHOLE_VERSION << "\n";
        return 0;
    }
    // A folder given by hand is never replaced by the search: if it is not a folder, the run ends
    // as bad usage.
    if (!contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(contentDir, ec))
            return line.Bad("--content: " + contentDir + " is not a folder");
        engine::Content::SetDirectory(contentDir);
    } else {
        const engine::ContentLocator::Result found = engine::ContentLocator::Find();
        if (found.directory.empty()) {
            std::cerr << engine::ContentLocator::NotFoundLine("keyhole", found) << "\n";
            return 1;
        }
        engine::Content::SetDirectory(found.directory);
    }
    if (!dataDir.empty()) engine::Paths::SetRoot(dataDir);
    std::string screenError;
    if (!engine::FrontEnd::ParseScreenSize(screen, options.screenWidth, options.screenHeight,
                                           screenError))
        return line.Bad("--screen: " + screenError);
    engine::ServicesConfig services;
    if (!ReadServicesOption(servicesFile, services)) return CommandLine::kBadUsage;
    // A walkthrough picks its data folder before anything takes one.
    engine::WalkthroughFolder walkthroughFolder;
    if (!walkthroughFile.empty()) {
        options.walkthrough = ReadWalkthrough(walkthroughFile);
        if (!options.walkthrough) return 1;
        // The flag says whether --data-dir was given. The folder object is declared outside this
        // block so that it lives until main returns, through the whole run.
        if (!walkthroughFolder.Prepare(*options.walkthrough, !dataDir.empty()))
            return CommandLine::kBadUsage;
    }
    // One game per data folder; the lock's own log line says when this run will not save.
    std::string lockMessage;
    engine::DataFolderLock::AcquireForProcess(lockMessage);
    services.Apply();
    RegisterBootScene();
    FrontEndTestScene::Register();
    PopupsPlayScene::Register();
    GameOverlayLines::Register();
    InstallScreenshotCapture();
    // Seeded before the front end starts; without --seed the random source is left as it is.
    if (haveSeed) engine::Random::Seed(seed);
    if (options.walkthrough) {
        // The walkthrough says where and on what screen it plays.
        if (!options.walkthrough->scene.empty()) options.scene = options.walkthrough->scene;
        // Only the width is tested, and the height is taken along with it, so a walkthrough has to
        // set both.
        if (options.walkthrough->screenWidth > 0) {
            options.screenWidth = options.walkthrough->screenWidth;
            options.screenHeight = options.walkthrough->screenHeight;
        }
    }
    // Comes after the walkthrough's choice, so the default applies only when neither it nor
    // --scene named a scene.
    if (options.scene.empty()) options.scene = FirstScene();
    // A walkthrough runs until it ends; --frames then only caps it.
    const bool counted = framesOption->count() > 0 || (options.headless && !options.walkthrough);
    // -1 means no frame limit. Headless alone gives 60, headless with a walkthrough gives -1, and
    // adding --frames 500 to that gives 500. A window without --frames gets -1.
    options.frames = counted ? frames : -1;
    options.screenshot = screenshot;
    return engine::FrontEnd::Run(options);
}
