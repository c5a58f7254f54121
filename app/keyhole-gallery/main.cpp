// Writes a picture of every popup and of the gameplay screen at a phone and a tablet shape,
// headless: the popups are opened through the UI manager, as the game opens them.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLocator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/frontend/AdCardView.h"
#include "engine/input/Harness.h"
#include "engine/net/Reachability.h"
#include "engine/net/ServiceWorker.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/services/App.h"
#include "engine/services/ServicesConfig.h"
#include "engine/storage/Paths.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "game/Manager/TheAdsManager.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/Rooms/Room.h"
#include "game/Popups/Note.h"
#include "game/Popups/WatchAdForGold.h"

namespace {

using POP_UP = TheUIManager::POP_UP;

// One screen to picture. The size is both the app's screen size and the size of the PNG, and the
// name serves as output folder, as prefix of the report labels and as the end of the temporary
// data folder's name, so it must be unique and valid in a path.
struct Shape {
    const char* name;
    int width;
    int height;
    // In the same pixels as width and height. The phone's runs from x 96 to 96 + 2148 = 2244,
    // which leaves 96 pixels free on the right as well as on the left.
    engine::ScreenRect safeArea;
};

// A landscape phone with a notch on the left, and a tablet without one.
const Shape kShapes[] = {
    {"phone", 2340, 1080, engine::ScreenRect{96, 0, 2340 - 192, 1080}},
    {"tablet", 2048, 1536, engine::ScreenRect{0, 0, 2048, 1536}},
};

// The order here is the order in which RunShape opens them. The text becomes the PNG's name and
// the report label, and the other pictures of a shape go into the same folder, so a name such as
// "gameplay" or "menu" would be overwritten or overwrite another. A new popup is only pictured
// once it has a row here.
const std::pair<POP_UP, const char*> kPopups[] = {
    {POP_UP::setting, "setting"},
    {POP_UP::loading, "loading"},
    {POP_UP::rate_us, "rate_us"},
    {POP_UP::tutorial, "tutorial"},
    {POP_UP::about_us, "about_us"},
    {POP_UP::note, "note"},
    {POP_UP::hint, "hint"},
    {POP_UP::no_internet, "no_internet"},
    {POP_UP::shop, "shop"},
    {POP_UP::skip_puzzle, "skip_puzzle"},
    {POP_UP::remove_ad, "remove_ad"},
    {POP_UP::free_golds, "free_golds"},
    {POP_UP::processing, "processing"},
    {POP_UP::DataError, "DataError"},
    {POP_UP::more_games, "more_games"},
};

// Only the first part of the path is looked up in the world; the rest goes to that object's Find
// in one piece. "GameplayCanvas/Bar/Slot1" finds GameplayCanvas and then asks it for "Bar/Slot1".
// A path without a slash gives the object itself, and a missing first part gives null.
engine::Object* FindPath(engine::World& world, const std::string& path) {
    const auto slash = path.find('/');
    engine::Object* root = world.FindObject(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(std::string_view(path).substr(slash + 1));
}

// Gives the point to tap for an object. One with a RectTransform uses the middle of its screen
// rectangle (x 100 and width 60 give 130); one without is projected through the main camera. A
// missing object or camera gives (-1, -1), a point off the screen, so a wrong path is not
// reported: the tap just lands on nothing.
engine::Vec2 ScreenCentreOf(engine::World& world, const std::string& path) {
    engine::Object* o = FindPath(world, path);
    if (!o) return {-1, -1};
    if (auto* rect = o->GetComponent<engine::RectTransform>()) {
        const engine::ScreenRect r = rect->GetScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->WorldToScreenPoint(o->GetTransform()->Position())
                  : engine::Vec2{-1, -1};
}

bool Shoot(engine::World& world, const Shape& shape, const std::filesystem::path& file) {
    // The file's name is printed only after the save succeeded, so stdout lists just the pictures
    // that were written.
    const engine::SaveResult saved =
        engine::SceneRenderer::RenderToPng(world, shape.width, shape.height, file);
    if (!saved) {
        std::cerr << "keyhole-gallery: " << saved.error << "\n";
        return false;
    }
    std::cout << file.string() << "\n";
    return true;
}

// The frame with what the advert networks have on screen (a full-screen card) over it.
bool ShootWithAdverts(engine::World& world, const Shape& shape, const std::filesystem::path& file) {
    // RenderToPng draws the world alone, so this picture needs a painter of its own that the card
    // can be drawn on too.
    engine::PainterResult made = engine::Painter::CreateHeadless(shape.width, shape.height);
    if (!made) {
        std::cerr << "keyhole-gallery: " << made.error << "\n";
        return false;
    }
    made.painter->BeginFrame();
    engine::SceneRenderer::Render(world, *made.painter);
    // Drawn after the world so that it lies on top, and before Capture so that it is in the saved
    // image.
    engine::AdCardView::Draw(*made.painter);
    const engine::SaveResult saved = engine::Screenshot::SavePng(made.painter->Capture(), file);
    if (!saved) {
        std::cerr << "keyhole-gallery: " << saved.error << "\n";
        return false;
    }
    std::cout << file.string() << "\n";
    return true;
}

// Layout problems of what is on screen, printed so a bad picture comes with its reason.
int Report(engine::World& world, const Shape& shape, const std::string& label) {
    int problems = 0;
    // Roots of both scenes are gathered, since objects in the persistent scene can be on screen
    // too; either scene may be null.
    std::vector<engine::Object*> roots;
    for (const engine::Scene* scene : {world.ActiveScene(), world.PersistentScene()})
        if (scene)
            roots.insert(roots.end(), scene->RootObjects().begin(), scene->RootObjects().end());
    for (engine::Object* root : roots) {
        // A hidden root is not in the picture, so its layout is not reported.
        if (!root->ActiveInHierarchy()) continue;
        // The bounds passed are the safe area, where keyhole-check passes the whole screen, so the
        // two programs can report different problems for the same layout.
        for (const engine::LayoutProblem& p :
             engine::LayoutCheck::Check(*root, shape.width, shape.height, shape.safeArea)) {
            std::cerr << label << ": " << p.path << ": " << p.message << "\n";
            ++problems;
        }
    }
    // The count does not fail the picture; the callers add it up and main turns the total into the
    // exit code.
    return problems;
}

// The story scenes as a player meets them: the menu and its starting panel, an intro line with
// the letter shown, the house, the doctor's dialog and the end scene.
bool ShootStory(const Shape& shape, const std::filesystem::path& dir, int& problems) {
    // One picture of the story: the scene to load, the file name without ".png", and the input
    // that brings the freshly loaded scene to the moment wanted.
    struct Step {
        const char* scene;
        const char* picture;
        std::function<void(engine::Harness&)> play;
    };
    // Builds a play function that taps one object several times with a pause after each tap. The
    // position is worked out again before every tap, so a button that moved is still hit. The
    // captures are copies because the function is called after tapEvery has returned.
    auto tapEvery = [](const char* path, int taps, double pause) {
        return [path, taps, pause](engine::Harness& h) {
            for (int i = 0; i < taps; ++i) {
                h.Tap(ScreenCentreOf(h.GetWorld(), path));
                h.StepSeconds(pause);
            }
        };
    };
    const std::vector<Step> steps = {
        {"MainMenu", "menu", [](engine::Harness& h) { h.StepSeconds(3.5); }},
        {"MainMenu", "menu_start",
         [](engine::Harness& h) {
             h.StepSeconds(3.5);
             h.Tap(ScreenCentreOf(h.GetWorld(), "MenuCanvas/Play"));
             h.Step(2);
         }},
        {"Intro", "intro_line",
         [tapEvery](engine::Harness& h) {
             h.StepSeconds(4.2);
             // Two taps with 2.2 seconds after each put this picture 4.2 + 4.4 = 8.6 seconds into
             // the scene.
             tapEvery("Intro/Scene1/TextBox/Next", 2, 2.2)(h);
         }},
        {"Intro", "intro_house",
         [tapEvery](engine::Harness& h) {
             h.StepSeconds(4.2);
             // Nine taps bring this one to 4.2 + 19.8 = 24 seconds. The tap count follows the
             // intro's lines, so adding or removing a line there shifts what is pictured.
             tapEvery("Intro/Scene1/TextBox/Next", 9, 2.2)(h);
         }},
        {"Outro", "dialog",
         [tapEvery](engine::Harness& h) {
             h.StepSeconds(6.0);
             tapEvery("Outro/DoctorDialog/Box/Next", 1, 0.5)(h);
         }},
        {"TheEnd", "end", [](engine::Harness& h) { h.StepSeconds(1.0); }},
    };
    bool ok = true;
    for (const Step& step : steps) {
        // A new harness for each step, so the second MainMenu step starts from a loaded scene and
        // not from where the first one stopped.
        engine::Harness harness;
        if (!harness.LoadScene(step.scene)) {
            std::cerr << "keyhole-gallery: cannot load scene " << step.scene << "\n";
            ok = false;
            // The other steps are independent and still get their pictures; the result stays
            // false.
            continue;
        }
        step.play(harness);
        problems += Report(harness.GetWorld(), shape, std::string(shape.name) + "/" + step.picture);
        // Shoot stands before "&& ok" so that it runs even after an earlier failure; the other way
        // round, one failed picture would skip the rest.
        ok = Shoot(harness.GetWorld(), shape, dir / (std::string(step.picture) + ".png")) && ok;
    }
    return ok;
}

// Every room of the demo house as a player enters it (puzzle rooms included), one picture each
// under house/, named after the room.
bool ShootHouse(const Shape& shape, const std::filesystem::path& dir, int& problems) {
    // Unlike the story steps, all rooms share one harness, so each is entered from the room before
    // it. The scene is fixed to Gameplay, whatever --scene says.
    engine::Harness harness;
    engine::World& world = harness.GetWorld();
    if (!harness.LoadScene("Gameplay")) {
        std::cerr << "keyhole-gallery: cannot load scene Gameplay\n";
        return false;
    }
    harness.StepSeconds(3.0);
    // A popup open at the start would cover the room. The two frames after it let the hiding take
    // effect before the first room is loaded.
    if (TheUIManager* ui = TheUIManager::GetInstance()) ui->HideAllPopup();
    harness.Step(2);
    TheRoomManager* rooms = TheRoomManager::GetInstance();
    if (!rooms) {
        std::cerr << "keyhole-gallery: scene Gameplay has no room manager\n";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir / "house", ec);
    bool ok = true;
    // A copy, so the loop does not depend on the manager's list staying unchanged while rooms are
    // loaded and frames run.
    const std::vector<engine::Ref<Room>> all = rooms->ListAllRoom;
    for (const engine::Ref<Room>& ref : all) {
        Room* room = ref.Get();
        if (!room) continue;
        rooms->Load(room);
        // Long enough for a camera glide or a black fade to settle.
        harness.StepSeconds(2.5);
        // Repeated for every room, because entering one may open a popup.
        if (TheUIManager* ui = TheUIManager::GetInstance()) ui->HideAllPopup();
        harness.Step(2);
        // The object's name is the file name, so two rooms with the same name would leave one
        // picture.
        const std::string name = room->GetObject()->Name();
        problems += Report(world, shape, std::string(shape.name) + "/house/" + name);
        ok = Shoot(world, shape, dir / "house" / (name + ".png")) && ok;
    }
    return ok;
}

// Makes all pictures of one shape: gameplay, popups, advert card and study in the given scene,
// then the story and the house. Data root, screen size and safe area are process-wide, so they are
// set before the first harness exists and shapes must run one after another. False means a picture
// or scene failed; layout problems are only added to the count.
bool RunShape(const Shape& shape, const std::filesystem::path& out, const std::string& scene,
              int& problems) {
    const std::filesystem::path dir = out / shape.name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "keyhole-gallery: cannot make " << dir.string() << ": " << ec.message()
                  << "\n";
        return false;
    }
    // A new player each time, in a folder of its own.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("keyhole-gallery-" + std::to_string(::getpid()) + "-" + shape.name);
    // The process id and the shape in the name keep parallel runs and the two shapes apart.
    // Anything an earlier process with the same id left behind is cleared, or its save would be
    // loaded.
    std::filesystem::remove_all(data, ec);
    engine::Paths::SetRoot(data);
    engine::App::SetScreenSize(shape.width, shape.height);
    engine::App::SetSafeArea(shape.safeArea);
    engine::App::InterceptLinks();
    // The demo's services file stands in for the platform's, as in a plain `keyhole` run.
    engine::ServicesConfig services;
    const std::filesystem::path demo = engine::Content::Directory() / "services.json";
    std::string error;
    // A missing services.json is no error and leaves the default settings. One that cannot be
    // loaded is reported, and the run goes on.
    if (std::filesystem::is_regular_file(demo, ec) &&
        !engine::ServicesConfig::LoadFile(demo.string(), services, error))
        std::cerr << "keyhole-gallery: " << error << "\n";
    services.Apply();
    bool ok = true;
    {
        // The block ends this harness and its world before the clock setting is undone and before
        // ShootStory builds harnesses of its own.
        engine::Harness harness;
        engine::World& world = harness.GetWorld();
        // The simulated services answer on the game clock, as in a headless run.
        engine::ServiceWorker::FollowPublishedClock(true);
        // A first time is published before the scene loads, since the hook below publishes only
        // once frames run.
        engine::ServiceWorker::PublishClock(0);
        // Each frame first publishes the game time and then waits for the worker to settle on it,
        // so that service answers follow the stepped time and not the speed of the machine.
        world.AddFrameHook(engine::FramePhase::Input, [] {
            engine::ServiceWorker::PublishClock(engine::Time::RealtimeSinceStartup());
            engine::ServiceWorker::WaitSettled(1000);
        });
        if (!harness.LoadScene(scene)) {
            std::cerr << "keyhole-gallery: cannot load scene " << scene << "\n";
            ok = false;
        }
        // Null after a failed load, so that one failure gives one message. Past the next check, ok
        // also means that ui is not null.
        TheUIManager* ui = ok ? TheUIManager::GetInstance() : nullptr;
        if (ok && !ui) {
            std::cerr << "keyhole-gallery: scene " << scene << " has no UI manager\n";
            ok = false;
        }
        if (ok) {
            harness.StepSeconds(3.0);
            ui->HideAllPopup();
            harness.Step(2);
            // Pick up the key and select it, so the bar shows an icon and a selection.
            harness.Tap(ScreenCentreOf(world, "Rooms/Hall/Key"));
            harness.StepSeconds(0.5);
            // Comes after the key's tap and the half second, because the slot has nothing to
            // select until the key is in the bar.
            harness.Tap(ScreenCentreOf(world, "GameplayCanvas/Bar/Slot1"));
            harness.Step(2);
            problems += Report(world, shape, std::string(shape.name) + "/gameplay");
            ok = Shoot(world, shape, dir / "gameplay.png") && ok;
            // Each popup is opened, pictured and hidden again before the next one, so no picture
            // shows two. The zero passed to HidePopup and the three frames after it are there to
            // have it gone by then.
            for (const auto& [id, name] : kPopups) {
                ui->ShowPopup(id);
                // The note shows one of several messages, so one has to be chosen once it is open.
                if (id == POP_UP::note)
                    if (Note* note = Note::Instance.Get())
                        note->ShowContent(Note::NOTE::not_enought_gem);
                // The promotion cards load their icons a moment after they are shown.
                if (id == POP_UP::more_games) harness.StepSeconds(1.0);
                harness.Step(3);
                problems += Report(world, shape, std::string(shape.name) + "/" + name);
                ok = Shoot(world, shape, dir / (std::string(name) + ".png")) && ok;
                ui->HidePopup(id, 0.0f);
                harness.Step(3);
            }
            // The free-gold popup's claim screen, as a watched advert leaves it.
            ui->ShowPopup(POP_UP::free_golds);
            // Changes the popup that is already open, which is why it follows ShowPopup; the
            // frames after it bring the change on screen.
            if (WatchAdForGold* popup = WatchAdForGold::Instance.Get()) popup->SHOW_QUESTION(false);
            harness.Step(3);
            problems += Report(world, shape, std::string(shape.name) + "/free_golds_claim");
            ok = Shoot(world, shape, dir / "free_golds_claim.png") && ok;
            ui->HidePopup(POP_UP::free_golds, 0.0f);
            harness.Step(3);
            // A rewarded advert's card, two seconds into its countdown.
            if (TheAdsManager* ads = TheAdsManager::Instance.Get()) {
                ads->WatchRewardedVideo(TheGiftManager::GIFT::free_gem);
                harness.StepSeconds(2.0);
                // Shoot would leave the card out, since it renders only the world.
                ok = ShootWithAdverts(world, shape, dir / "advert_card.png") && ok;
                // Together with the two seconds above, 8 seconds pass after the advert was asked
                // for before the room changes.
                harness.StepSeconds(6.0);
            }
            // Into the next room (the hall's door to it is locked) and its labelled way back.
            if (TheRoomManager* rooms = TheRoomManager::GetInstance())
                if (engine::Object* study = world.FindObject("Rooms"))
                    if (engine::Object* room = study->Find("Study"))
                        rooms->Load(room->GetComponent<Room>());
            // Gives the room change time to finish. If the manager, Rooms or Study is missing,
            // nothing was loaded and the picture shows the room as it was.
            harness.StepSeconds(2.0);
            problems += Report(world, shape, std::string(shape.name) + "/study");
            ok = Shoot(world, shape, dir / "study.png") && ok;
        }
    }
    // The harnesses that follow have no hook publishing the time, so a worker still following that
    // clock would be stuck at its last value.
    engine::ServiceWorker::FollowPublishedClock(false);
    // The story, and after it the house, is skipped once something has failed; within each part
    // all pictures are still tried.
    if (ok) ok = ShootStory(shape, dir, problems);
    if (ok) ok = ShootHouse(shape, dir, problems);
    // The root is put back before the folder is deleted, so the data root does not point at a
    // removed folder.
    engine::Paths::SetRoot({});
    std::filesystem::remove_all(data, ec);
    return ok;
}

}  // namespace

// Reads the options, settles the content folder and runs each shape in turn. The exit code is 0
// when every picture was saved without layout problems, 1 for layout problems or when no content
// folder is found, and 2 for bad usage or a failed picture or scene.
int main(int argc, char** argv) {
    engine::Content::Install();
    CLI::App app{"Keyhole gallery: pictures of every popup and the gameplay screen"};
    std::string out = "gallery";
    std::string scene = "TestHouse";
    CommandLine line(app, "keyhole-gallery");
    line.ExtraArgumentHint(" (keyhole-gallery takes options only, see --help)");
    line.Accepts(
        app.add_option("--out", out, "Folder for the pictures (phone/ and tablet/ below it)")
            ->capture_default_str(),
        "a folder");
    line.Accepts(
        app.add_option("--scene", scene, "Scene with the UI manager and the gameplay screen")
            ->capture_default_str(),
        "a scene name");
    std::string contentDir;
    line.Accepts(app.add_option("--content", contentDir,
                                "Content folder (default: the one next to the program, else the "
                                "build's)"),
                 "a folder");
    if (const int exit = line.Parse(argc, argv); exit >= 0) return exit;
    if (!contentDir.empty()) {
        std::error_code ec;
        // A folder named by the user and not there is bad usage and exits 2; failing to find the
        // default one below exits 1.
        if (!std::filesystem::is_directory(contentDir, ec))
            return line.Bad("--content: " + contentDir + " is not a folder");
        engine::Content::SetDirectory(contentDir);
    } else {
        const engine::ContentLocator::Result found = engine::ContentLocator::Find();
        if (found.directory.empty()) {
            std::cerr << engine::ContentLocator::NotFoundLine("keyhole-gallery", found) << "\n";
            return 1;
        }
        engine::Content::SetDirectory(found.directory);
    }
    // Only what went wrong reaches the terminal; the picture names go to stdout.
    engine::Log::SetPlatformSinkEnabled(false);
    // Takes the place of the platform sink switched off above, and lets through every level but
    // Info.
    engine::Log::AddSink([](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Info) std::cerr << engine::Log::Format(line) << "\n";
    });
    // Offline checks would cover every picture with the connection popup.
    engine::Reachability::SetOverride(true);
    int problems = 0;
    bool ok = true;
    // RunShape stands first, so the tablet is still pictured when the phone failed.
    for (const Shape& shape : kShapes) ok = RunShape(shape, out, scene, problems) && ok;
    if (problems > 0) std::cerr << "keyhole-gallery: " << problems << " layout problems\n";
    // A failure outweighs layout problems: three problems with all pictures saved give 1, the same
    // three with one picture lost give 2.
    return ok ? (problems > 0 ? 1 : 0) : 2;
}
