/*
 * Opens the game's popups and loads its main rooms at three screen shapes, and checks that texts,
 * buttons and doors stay where a player can see and reach them. Start builds a fresh game around
 * the TestHouse scene for one shape and leaves harness and ui ready, so it has to run before the
 * other helpers. Problems measures the screen as it stands, which is why a test changes something,
 * steps the harness and only then measures. Findings are reported as non-fatal failures, so one
 * run can list many of them. TearDown puts the process-wide settings back for the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
#include "engine/media/AudioBackend.h"
#include "engine/media/HeadlessAudio.h"
#include "engine/media/Sprite.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/App.h"
#include "engine/storage/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "game/Manager/TheRoomManager.h"
#include "game/Manager/TheUIManager.h"
#include "game/Module/Door.h"
#include "game/Module/Rooms/Room.h"
#include "game/Module/TheEventManager.h"
#include "game/Popups/Note.h"
#include "game/Popups/RateUs.h"
#include "game/Popups/Tutorial.h"
#include "support/ScratchFolder.h"
#include "support/ServicesOnGameClock.h"

namespace {

using POP_UP = TheUIManager::POP_UP;

// One screen to test: its size in pixels and the part of it that the popups' buttons must keep to.
struct Shape {
    int width;
    int height;
    // Corner first, then size: {96, 0, 2340 - 192, 1080} starts 96 pixels in and ends at 96 + 2148
    // = 2244, which leaves 96 pixels on the right as well.
    engine::ScreenRect safeArea;
};

// The phone with a notch on each side (landscape either way), and the two tablet shapes.
const Shape kShapes[] = {
    {2340, 1080, {96, 0, 2340 - 192, 1080}},
    {1024, 768, {0, 0, 1024, 768}},
    {2048, 1536, {0, 0, 2048, 1536}},
};

/// The test house on a given screen, new player, past the start-up (the first-start tutorial
/// has opened and is closed again).
class PopupLayoutTest : public ::testing::Test {
  protected:
    // The world goes first, while the content, audio and paths it was started with are still in
    // place. The calls after it undo settings that belong to the process rather than to the
    // fixture and would otherwise reach the next test.
    void TearDown() override {
        Stop();
        TheEventManager::ClearAllForTests();
        engine::Reachability::ClearOverride();
        engine::AudioBackend::Install(nullptr);
        engine::App::Reset();
        engine::Paths::SetRoot({});
    }
    // Can be called again within one test, once for each shape. Stop has to come first: assigning
    // a new harness over a live one would build the second world before the first was destroyed.
    void Start(const Shape& shape) {
        Stop();
        // A new folder on each start keeps a record saved under one shape from being loaded under
        // the next, so the player is new each time.
        data = std::make_unique<testing_support::ScratchFolder>();
        engine::Paths::SetRoot(data->Path());
        engine::Content::Install(std::filesystem::path(KEYHOLE_SOURCE_DIR) / "content");
        // The reset comes before the size, the safe area and the link setting, so that these three
        // are applied to a clean App and are in force when the scene loads.
        engine::App::Reset();
        engine::App::SetScreenSize(shape.width, shape.height);
        engine::App::SetSafeArea(shape.safeArea);
        engine::App::InterceptLinks();
        engine::AudioBackend::Install(std::make_shared<engine::HeadlessAudio>());
        engine::Reachability::SetOverride(true);
        harness = std::make_unique<engine::Harness>();
        // The services are built on the harness's world, so the harness must exist by now.
        services = std::make_unique<testing_support::ServicesOnGameClock>(harness->GetWorld());
        ASSERT_TRUE(harness->LoadScene("TestHouse"));
        harness->StepSeconds(2.5);
        ui = TheUIManager::GetInstance();
        ASSERT_NE(ui, nullptr);
        // The 2.5 seconds above let the start-up open its tutorial; closing it here, with two
        // steps for the change to settle, gives the tests a bare gameplay screen to begin from.
        ui->HideAllPopup();
        harness->Step(2);
    }
    // Releases in the reverse order of Start, because the services hold on to the harness's world.
    // Does nothing when there is no game yet, so the first Start may call it too.
    void Stop() {
        services.reset();
        harness.reset();
    }
    // Splits the path at its first slash: "UI/Setting/Panel" looks up the root "UI" in the world
    // and then "Setting/Panel" below it. A path without a slash gives the root itself, and an
    // unknown root gives nullptr.
    engine::Object* Find(const std::string& path) const {
        const std::size_t slash = path.find('/');
        engine::Object* root = harness->GetWorld().FindObject(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->Find(std::string_view(path).substr(slash + 1));
    }
    // What is wrong with the screen as it is now: the popups' canvas and the gameplay UI.
    std::vector<std::string> Problems(const Shape& shape, const std::string& label) const {
        std::vector<std::string> out;
        // The scene must contain both roots, as the result of Find is dereferenced straight away.
        for (const char* root : {"UI", "GameplayCanvas"})
            for (const auto& p :
                 engine::LayoutCheck::Check(*Find(root), shape.width, shape.height, shape.safeArea))
                out.push_back(label + ": " + p.path + ": " + p.message);
        return out;
    }
    // Taps the centre of the button's screen rectangle instead of calling Click, so the tap
    // travels through the input like a finger's. A button 40 wide at x 100 is tapped at 120.
    void TapButton(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::ScreenRect r = button->GetRect()->GetScreenRect();
        harness->Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Turns the object's world position into a screen point with the current room's camera, so the
    // object has to stand in the room that is being shown.
    void TapWorld(const std::string& path) {
        engine::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        engine::Camera* camera =
            TheRoomManager::GetInstance()->CURRENT_ROOM()->thisRoomCamera.Get();
        ASSERT_NE(camera, nullptr);
        harness->Tap(camera->WorldToScreenPoint(o->GetTransform()->Position()));
    }

    std::unique_ptr<testing_support::ScratchFolder> data;
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<testing_support::ServicesOnGameClock> services;
    // Borrowed from the running world: good until the next Stop, and fetched again by Start.
    TheUIManager* ui = nullptr;
};

// Every popup, in every state whose texts differ, opened as the game opens it: every text fits
// its rectangle, every button is inside the screen and the safe area and clear of the others,
// and the gameplay screen behind holds as well.
TEST_F(PopupLayoutTest, EveryPopupAndTheGameplayScreenHoldAtThePhoneAndTabletShapes) {
    for (const Shape& shape : kShapes) {
        Start(shape);
        const std::string at = engine::LayoutCheck::ScreenName(shape.width, shape.height);
        std::vector<std::string> problems = Problems(shape, at + " gameplay");
        // Two steps let the last change reach the layout before it is measured. The findings are
        // appended, so a problem in one state does not keep the later states from being looked at.
        auto check = [&](const std::string& what) {
            harness->Step(2);
            for (std::string& p : Problems(shape, at + " " + what)) problems.push_back(p);
        };
        // The bound is a plain number: a popup with id 14 or higher would not be visited.
        for (int id = 0; id < 14; ++id) {
            const auto popup = static_cast<POP_UP>(id);
            ui->ShowPopup(popup);
            check("popup " + std::to_string(id));
            if (popup == POP_UP::note) {
                // The note popup stays open while its content is swapped, so each kind of text is
                // measured in the same rectangle.
                for (int n = 0; n < 5; ++n) {
                    Note::Instance->ShowContent(static_cast<Note::NOTE>(n));
                    check("note " + std::to_string(n));
                }
            }
            if (popup == POP_UP::tutorial) {
                auto* tutorial = static_cast<Tutorial*>(ui->GetPopup(popup));
                // Starts at 1 because the check after opening has already covered the first page;
                // with three pages the button is clicked twice.
                for (std::size_t page = 1; page < tutorial->ARRAY_CONTENT.size(); ++page) {
                    tutorial->buNextTut->Click();
                    check("tutorial page " + std::to_string(page));
                }
            }
            if (popup == POP_UP::rate_us) {
                auto* rate = static_cast<RateUs*>(ui->GetPopup(popup));
                rate->buNo->Click();  // to the feedback question
                check("rate us feedback");
                // Opening the popup again returns it to its first question. Without this, the yes
                // below would answer the feedback question and the rating question would not be
                // measured.
                ui->ShowPopup(popup);
                rate->buYes->Click();  // to the rating question
                check("rate us rating");
            }
            // Closes without a delay and steps, so that the next popup is measured without this
            // one on the screen.
            ui->HidePopup(popup, 0.0f);
            harness->Step(2);
        }
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
}

// On an iPhone the settings popup shows its restore button too; its row still holds.
TEST_F(PopupLayoutTest, TheSettingsRowMakesRoomForTheRestoreButtonOnAnIPhone) {
    for (const Shape& shape : kShapes) {
        Start(shape);
        // Comes after Start, which resets App, and before the popup opens and decides whether to
        // show the restore button.
        engine::App::SetPlatform(engine::Platform::IPhone);
        ui->ShowPopup(POP_UP::setting);
        harness->Step(2);
        // Guards the layout check below, which could also pass on a row where the button is
        // hidden.
        EXPECT_TRUE(Find("UI/Setting/Panel/Row2/buRestorePurchases")->ActiveInHierarchy());
        for (const std::string& p : Problems(shape, "iPhone settings")) ADD_FAILURE() << p;
    }
}

// Every door out of a main room, its frame and its sign, is in the room camera's view at every
// shape (cameras lean left by the shape, and a tablet shows far less width than a phone).
TEST_F(PopupLayoutTest, EveryWayOutOfAMainRoomIsInViewAtEveryShape) {
    for (const Shape& shape : kShapes) {
        Start(shape);
        TheRoomManager* rooms = TheRoomManager::GetInstance();
        // Counts the doors examined, so that the test cannot pass by finding none.
        int doors = 0;
        for (const auto& ref : rooms->ListAllRoom) {
            Room* room = ref.Get();
            if (!room || room->eKindOfRoom != TheEnumManager::KIND_OF_ROOM::main_room) continue;
            // Each main room is loaded in turn and given three steps, so its camera is in place
            // before it is asked what it sees.
            rooms->Load(room);
            harness->Step(3);
            const engine::Camera* camera = room->thisRoomCamera.Get();
            ASSERT_NE(camera, nullptr);
            for (const Door* door : room->GetObject()->GetComponentsInChildren<Door>()) {
                ++doors;
                for (const auto* r :
                     door->GetObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
                    const engine::Sprite* sprite =
                        r->sprite ? r->sprite->GetSprite().get() : nullptr;
                    // A renderer without a sprite draws nothing and has no size to check.
                    if (!sprite) continue;
                    const engine::Vec3 at = r->GetTransform()->Position();
                    const engine::Vec3 scale = r->GetTransform()->LossyScale();
                    // Pixels become world units and are then scaled: 200 pixels at 100 to the unit
                    // with scale 1.5 are 3 units wide.
                    const float w = sprite->Width() / sprite->PixelsPerUnit() * scale.x;
                    const float h = sprite->Height() / sprite->PixelsPerUnit() * scale.y;
                    // The pivot is a fraction of the size, measured from the lower left. With x 4,
                    // width 3 and pivot 0.5 the sprite runs from 2.5 to 5.5.
                    const float left = at.x - sprite->PivotX() * w;
                    const float bottom = at.y - sprite->PivotY() * h;
                    // Two opposite corners are enough for an upright rectangle in an upright view;
                    // rotation is not taken into account.
                    for (engine::Vec2 corner :
                         {engine::Vec2{left, bottom}, engine::Vec2{left + w, bottom + h}})
                        EXPECT_TRUE(camera->Sees(corner))
                            << engine::LayoutCheck::ScreenName(shape.width, shape.height) << ": "
                            << room->GetObject()->Name() << "/" << r->GetObject()->Name() << " at ("
                            << corner.x << ", " << corner.y << ") is out of view";
                }
            }
        }
        EXPECT_GE(doors, 2);
    }
}

// The tap on the key is aimed the same way with and without a popup. The last part is the control:
// it shows that the point does hit the key, so the key's survival before that was the popup's
// doing.
TEST_F(PopupLayoutTest, AnOpenPopupKeepsTapsOffTheRoomAndItsOwnButtonsWork) {
    Start(kShapes[0]);
    for (POP_UP popup : {POP_UP::hint, POP_UP::DataError, POP_UP::setting}) {
        ui->ShowPopup(popup);
        harness->Step(2);
        TapWorld("Rooms/Hall/Key");
        harness->Step(2);
        // A key that is picked up leaves the world, so finding it means the tap did not reach it.
        EXPECT_NE(Find("Rooms/Hall/Key"), nullptr) << static_cast<int>(popup);
        TapButton(ui->GetPopup(popup)->buBack.Get());
        harness->Step(2);
        EXPECT_FALSE(ui->IsShowing(popup)) << static_cast<int>(popup);
    }
    // With nothing open, the same tap picks the key up.
    TapWorld("Rooms/Hall/Key");
    harness->Step(2);
    EXPECT_EQ(Find("Rooms/Hall/Key"), nullptr);
}

}  // namespace
