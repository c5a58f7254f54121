/*
 * Builds a test scene wholly in code and registers its builder as "FrontEndTest". The builder
 * places a camera, a tappable key and a label in world units, using the camera's half width so
 * that they keep their share of the screen at any shape. It then lays a popup and its buttons on a
 * canvas measured in screen pixels. The two buttons share one popup object, which they hide and
 * show.
 */
#include "FrontEndTestScene.h"

#include <string>

#include "TapTint.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/media/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// A button with a dark label, pinned to `anchor` of its parent.
engine::Button* AddButton(engine::World& world, Object* parent, const std::string& name,
                          const std::string& label, Vec2 anchor, Vec2 size, Vec2 position) {
    // The label is a child stretched over the button, so it follows the button's size. The button
    // is returned without a handler; the caller adds one.
    Object* o = world.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Pin(anchor, size, position);
    auto* image = o->AddComponent<engine::Image>();
    image->color = Color{0.95f, 0.95f, 0.95f, 1};
    auto* button = o->AddComponent<engine::Button>();
    Object* textObject = world.CreateObject("Label", o);
    textObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = textObject->AddComponent<engine::Text>();
    text->text = label;
    text->fontSize = 40;
    text->color = Color{0.1f, 0.1f, 0.1f, 1};
    return button;
}

// Returns false when the key's sprite cannot be made, before the label and the canvas are created.
bool Build(engine::World& world, engine::Scene&) {
    Object* cameraObject = world.CreateObject("Camera");
    // The camera stands back from the plane z = 0, where the key and the label lie.
    cameraObject->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    // This is half the visible height, so y runs from -5 to 5.
    camera->orthographicSize = 5;
    camera->backgroundColor = Color{0.08f, 0.1f, 0.18f, 1};
    // Taken after the size is set, since the width follows from the height and the screen's shape:
    // 2340 x 1080 gives 5 * 2340 / 1080, about 10.83.
    const float halfWidth = camera->HalfWidth();

    // The key: one world unit square, centred half way to the left edge and 2 units up.
    engine::ShapeDescription shape;
    // A hundred pixels make one world unit here, which is why the collider below is 1 x 1; change
    // them together.
    shape.width = 100;
    shape.height = 100;
    shape.fill = engine::Rgba{230, 30, 30, 255};
    engine::SpriteResult made = engine::Sprite::FromShape(shape, "FrontEndTest/Key");
    if (!made.Ok()) {
        engine::Log::Error("FrontEndTest: " + made.Error());
        return false;
    }
    Object* key = world.CreateObject("Key");
    // Two units above the middle is (5 + 2) / 10 = 0.7 of the height, and half way to the left
    // edge is a quarter of the width.
    key->GetTransform()->SetPosition({-halfWidth / 2, 2, 0});
    key->AddComponent<engine::SpriteRenderer>()->SetSprite(made.sprite);
    key->AddComponent<engine::BoxCollider2D>()->size = Vec2{1, 1};
    key->AddComponent<TapTint>();

    Object* labelObject = world.CreateObject("Title");
    // By the same sum the label stands at (5 - 3.5) / 10 = 0.15 of the height and three quarters
    // of the width.
    labelObject->GetTransform()->SetPosition({halfWidth / 2, -3.5f, 0});
    auto* label = labelObject->AddComponent<engine::TextLabel>();
    label->text = "KEYHOLE";
    label->size = 1.0f;
    label->color = Color{0.2f, 0.9f, 0.3f, 1};

    // The UI canvas matches the screen, so canvas units are screen pixels.
    Object* canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    // Read once, while the scene is being built; the popup's size below is worked out from this
    // copy.
    canvas->referenceResolution = {static_cast<float>(engine::App::ScreenWidth()),
                                   static_cast<float>(engine::App::ScreenHeight())};
    const Vec2 screen = canvas->referenceResolution;

    Object* popup = world.CreateObject("Popup", canvasObject);
    // On a 2340 x 1080 screen the popup is 842.4 x 475.2 pixels.
    popup->AddComponent<engine::RectTransform>()->Pin({0.5f, 0.5f},
                                                      {screen.x * 0.36f, screen.y * 0.44f});
    popup->AddComponent<engine::Image>()->color = Color{1, 0.82f, 0.2f, 1};
    Object* titleObject = world.CreateObject("Title", popup);
    titleObject->AddComponent<engine::RectTransform>()->Pin({0.5f, 1}, {screen.x * 0.36f, 60},
                                                            {0, -40});
    auto* title = titleObject->AddComponent<engine::Text>();
    title->text = "A locked door";
    title->fontSize = 40;
    title->color = Color{0.15f, 0.1f, 0.05f, 1};
    engine::Button* close =
        AddButton(world, popup, "Close", "Close", {0.5f, 0}, {220, 70}, {0, 60});
    // A child of the canvas and not of the popup, so it stays active to be clicked while the popup
    // is hidden.
    engine::Button* open =
        AddButton(world, canvasObject, "Open", "Open popup", {0, 0}, {300, 80}, {180, 60});
    // Both handlers keep a plain pointer to the popup. It is only switched off, not destroyed, so
    // the open button can bring the same object back.
    close->onClick.Add([popup] { popup->SetActive(false); }, close->Life());
    open->onClick.Add([popup] { popup->SetActive(true); }, open->Life());
    return true;
}

}  // namespace

void FrontEndTestScene::Register() {
    engine::SceneManager::RegisterBuilder("FrontEndTest", Build);
}
