/*
 * Offers a scene for trying the game's popups by hand. The builder loads the content's TestPopups
 * scene into the world, then adds a column of buttons on a canvas of its own. A click asks the UI
 * manager to show the popup paired with that button, so the launcher itself keeps no state of what
 * is open.
 */
#include "PopupsPlayScene.h"

#include <string>
#include <utility>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Manager/TheUIManager.h"

namespace {

using POP_UP = TheUIManager::POP_UP;

// The order here is the order down the screen, and each label also names its button's object. A
// new row needs room below: the thirteenth button is placed at -30 - 12 * 66 = -822 of the 1080
// units.
constexpr std::pair<POP_UP, const char*> kPopups[] = {
    {POP_UP::setting, "Settings"},
    {POP_UP::rate_us, "Rate us"},
    {POP_UP::tutorial, "Tutorial"},
    {POP_UP::about_us, "About us"},
    {POP_UP::note, "Note"},
    {POP_UP::hint, "Hint"},
    {POP_UP::no_internet, "Offline"},
    {POP_UP::shop, "Shop"},
    {POP_UP::skip_puzzle, "Skip"},
    {POP_UP::remove_ad, "Remove ads"},
    {POP_UP::free_golds, "Free gold"},
    {POP_UP::processing, "Processing"},
    {POP_UP::DataError, "Data error"},
};

bool Build(engine::World& world, engine::Scene&) {
    // Loaded first, so a failure ends the build before any launcher object is created.
    if (!engine::Content::Scenes().LoadScene("TestPopups", world)) return false;
    // Down the right edge, under the popups' canvas, so an open popup covers the launcher.
    engine::Object* canvasObject = world.CreateObject("Launcher");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = -1;
    canvas->referenceResolution = {1920, 1080};
    float y = -30;
    for (const auto& [popup, label] : kPopups) {
        engine::Object* o = world.CreateObject(label, canvasObject);
        o->AddComponent<engine::RectTransform>()->Pin({1, 1}, {240, 56}, {-30, y});
        o->AddComponent<engine::Image>()->color = engine::Color{0.9f, 0.9f, 0.92f, 1};
        auto* button = o->AddComponent<engine::Button>();
        engine::Object* textObject = world.CreateObject("Label", o);
        textObject->AddComponent<engine::RectTransform>()->Stretch();
        auto* text = textObject->AddComponent<engine::Text>();
        text->text = label;
        text->fontSize = 30;
        text->color = engine::Color{0.1f, 0.1f, 0.1f, 1};
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const POP_UP which = popup;
        button->onClick.Add(
            [which] {
                // The manager is looked up at each click, and a click without one does nothing.
                if (TheUIManager* ui = TheUIManager::GetInstance()) ui->ShowPopup(which);
            },
            button->Life());
        // 56 units of button and a gap of 10.
        y -= 66;
    }
    return true;
}

}  // namespace

void PopupsPlayScene::Register() {
    if (engine::SceneManager::HasScene("TestPopups"))
        engine::SceneManager::RegisterBuilder("TestPopupsPlay", Build);
}
