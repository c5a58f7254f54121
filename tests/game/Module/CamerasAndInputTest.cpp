/*
 * Covers the room cameras and the pointer input of the gameplay scene. The camera tests build
 * rooms at chosen positions, load them through the room manager and read where each camera stands,
 * frame by frame; glides and camera reports depend on the start-up timer, so those tests first
 * step past one second. The input tests inject pointer events, step the harness so that they take
 * effect, and then ask the swipe detector, the collider picker or the UI check for its answer.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "game/Module/DetectingInput.h"
#include "game/Module/MovingCamera.h"
#include "game/Module/RaycastClicker.h"
#include "tests/game/GameplayFixture.h"

namespace {

using gameplay_test::GameplayFixture;
using KIND = KindOfCamera::KIND_OF_CAMERA;
using UI = MainCode_Gameplay::GameplayUI::KIND_OF_UI;

class CamerasAndInputTest : public GameplayFixture {
  protected:
    /// Rooms at (x, y) positions with gliding cameras, the room manager and the controller.
    void BuildHouse(std::vector<engine::Vec3> positions) {
        BuildGameplay({});
        engine::Object* holder = World().CreateObject("Rooms");
        // Creation is held until this function returns, so the glide speeds and the manager's room
        // list are filled in before the components' creation code runs.
        auto hold = World().HoldCreation();
        std::vector<Room*> list;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            Room* r = MakeRoom("R" + std::to_string(i), holder, positions[i]);
            auto* glide = r->thisRoomCamera->GetObject()->AddComponent<MovingCamera>();
            glide->fSpeed = 0.5f;
            rooms.push_back(r);
            list.push_back(r);
        }
        manager = MakeRoomManager(holder, list);
    }
    // Index i follows the order of the positions given to BuildHouse, here and in CameraX.
    MovingCamera* Glide(std::size_t i) {
        return rooms[i]->thisRoomCamera->GetObject()->GetComponent<MovingCamera>();
    }
    float CameraX(std::size_t i) {
        return rooms[i]->thisRoomCamera->GetTransform()->LocalPosition().x;
    }

    std::vector<Room*> rooms;
    TheRoomManager* manager = nullptr;
};

TEST_F(CamerasAndInputTest, RoomCameraLeansByScreenClassAndOtherKindsStay) {
    struct Case {
        TheDataManager::PHONE phone;
        float x;
    };
    for (Case c :
         {Case{TheDataManager::PHONE::phone16, -1.5f}, Case{TheDataManager::PHONE::phone21, -1.2f},
          Case{TheDataManager::PHONE::tablet, -1.7f}}) {
        data->ePhone = c.phone;
        engine::Object* o = World().CreateObject("Cam");
        // The starting x of 0.5 is replaced, not shifted: each case ends exactly at its own x,
        // while y and z stay as set here.
        o->GetTransform()->SetLocalPosition({0.5f, 2, -10});
        auto hold = World().HoldCreation();
        o->AddComponent<KindOfCamera>();
        hold.Release();
        EXPECT_EQ(o->GetTransform()->LocalPosition(), engine::Vec3(c.x, 2, -10));
    }
    engine::Object* o = World().CreateObject("Zoom");
    o->GetTransform()->SetLocalPosition({0.5f, 2, -10});
    // The kind must be set while creation is held. The loop above shows that a camera left at its
    // default kind leans, and with the tablet class still set it would end at -1.7 instead of 0.5.
    auto hold = World().HoldCreation();
    o->AddComponent<KindOfCamera>()->eKIND_OF_CAMERA = KIND::zoom_item_camera;
    hold.Release();
    EXPECT_EQ(o->GetTransform()->LocalPosition().x, 0.5f);
}

TEST_F(CamerasAndInputTest, GlidesFromTheSideOfThePreviousRoomOnceSettled) {
    // The distances pick the cases: R0 to R1 is 20 apart in x, R1 to R2 only 5, R2 back to R0 25,
    // and R0 to R3 is 30 apart in y alone.
    BuildHouse({{0, 0, 0}, {20, 0, 0}, {25, 0, 0}, {0, 30, 0}});
    harness->Step();  // start in R0, before the start-up timer: no glide
    // The home position of the camera, to which every glide returns; the x checks below are
    // offsets from it.
    const float rest = Glide(0)->vOriginalPos.x;
    EXPECT_FALSE(Glide(0)->isMoving);
    harness->StepSeconds(1.1);
    ASSERT_TRUE(gameplay->thisCountTime.isInGame);

    // From x 0 to x 20: the previous room lies to the left, the view comes in from the left.
    manager->Load(rooms[1]);
    // Load itself places the camera 2 units to the side, before any frame runs. With fSpeed 0.5
    // the offset then goes 2, 1, 0.5.
    EXPECT_NEAR(CameraX(1), rest - 2, 1e-5);
    EXPECT_TRUE(Glide(1)->isMoving);
    harness->Step();
    EXPECT_NEAR(CameraX(1), rest - 1, 1e-5);
    // Half the remaining distance every frame: still gliding half a unit away, no jump home.
    harness->Step();
    EXPECT_NEAR(CameraX(1), rest - 0.5f, 1e-5);
    EXPECT_TRUE(Glide(1)->isMoving);
    // Halving 0.5 another 30 times would leave about 5e-10. The checks ask for more: the flag
    // cleared and x exactly at home.
    harness->Step(30);
    EXPECT_FALSE(Glide(1)->isMoving);
    EXPECT_EQ(CameraX(1), rest);

    // Less than 10 units apart: no glide.
    manager->Load(rooms[2]);
    EXPECT_FALSE(Glide(2)->isMoving);
    EXPECT_EQ(CameraX(2), rest);

    // From x 25 back to x 0: in from the right; from y 0 up to y 30: in from below.
    manager->Load(rooms[0]);
    EXPECT_NEAR(CameraX(0), rest + 2, 1e-5);
    manager->Load(rooms[3]);
    EXPECT_NEAR(rooms[3]->thisRoomCamera->GetTransform()->LocalPosition().y, -2, 1e-5);
}

TEST_F(CamerasAndInputTest, CamerasReportOnlyAfterTheStartUpTimer) {
    BuildHouse({{0, 0, 0}});
    engine::Object* zoomObject = World().CreateObject("Zoom", rooms[0]->GetObject());
    // Inactive from the start, so that each SetActive(true) below is a fresh activation: one
    // before the timer, which must not be reported, and one after it, which must.
    zoomObject->SetActive(false);
    auto hold = World().HoldCreation();
    zoomObject->AddComponent<engine::Camera>();
    auto* zoom = zoomObject->AddComponent<KindOfCamera>();
    zoom->eKIND_OF_CAMERA = KIND::zoom_item_camera;
    hold.Release();
    harness->Step();
    auto& cameras = gameplay->thisCameraManager;
    // The room load itself hands the room camera over.
    EXPECT_EQ(cameras.thisNormalRoomCamera.Get(),
              rooms[0]->thisRoomCamera->GetComponent<KindOfCamera>());

    zoomObject->SetActive(true);
    EXPECT_EQ(cameras.thisZoomItemCamera.Get(), nullptr);
    zoomObject->SetActive(false);
    harness->StepSeconds(1.1);

    zoomObject->SetActive(true);
    EXPECT_EQ(cameras.thisZoomItemCamera.Get(), zoom);
    EXPECT_EQ(gameplay->thisGameplayUI.eKIND_OF_UI(), UI::item_zoom);
    EXPECT_EQ(cameras.GetCurrentActiveCamera(), zoom->thisCamera());
    // Hiding switches the camera's object off, puts the UI back to the normal room and makes the
    // room camera the current one again.
    cameras.HideZoomItemCamera();
    EXPECT_FALSE(zoomObject->ActiveSelf());
    EXPECT_EQ(gameplay->thisGameplayUI.eKIND_OF_UI(), UI::normal_room);
    EXPECT_EQ(cameras.GetCurrentActiveCamera(), rooms[0]->thisRoomCamera.Get());
}

TEST_F(CamerasAndInputTest, SwipeRecognition) {
    struct Case {
        engine::Vec2 move;  // world units from the press
        DetectingInput::KIND_OF_INPUT expected;
        const char* line;
    };
    // The threshold lies between 0.29 and 0.31 units on an axis. The horizontal axis is decided
    // first: (0.31, 0.5) is Right and (-0.4, -0.9) is Left although both move further vertically.
    // Up and Down need a horizontal part below the threshold, as in (0.1, 0.35).
    const std::vector<Case> cases = {
        {{0.31f, 0.5f}, DetectingInput::KIND_OF_INPUT::Right, "Vuot sang phai!"},
        {{-0.4f, -0.9f}, DetectingInput::KIND_OF_INPUT::Left, "Vuot sang trai!"},
        {{0.1f, 0.35f}, DetectingInput::KIND_OF_INPUT::Up, "Vuot len tren!"},
        {{0, -0.35f}, DetectingInput::KIND_OF_INPUT::Down, "Vuot xuong!"},
        {{0.29f, -0.29f}, DetectingInput::KIND_OF_INPUT::None, nullptr},
    };
    auto* cam = World().CreateObject("Cam")->AddComponent<engine::Camera>();
    // Half the view height, so the view is 10 units high. At the 100 pixels per unit used below, a
    // move of 0.31 units is 31 pixels, from 500 to 531.
    cam->orthographicSize = 5;
    for (const Case& c : cases) {
        engine::LogCapture log;
        // A new detector for each case, so no swipe or tracking state carries over.
        DetectingInput input;
        input.Init(cam);
        engine::Input::InjectPointerDown({500, 500});
        // The injected press has to pass through a step before Update can see it; the same holds
        // for the moves below.
        harness->Step();
        input.Update();
        EXPECT_TRUE(input.isTracking);
        engine::Input::InjectPointerMove({500 + 100 * c.move.x, 500 + 100 * c.move.y});
        harness->Step();
        input.Update();
        EXPECT_EQ(input.eKIND_OF_INPUT(), c.expected) << c.move.x << "," << c.move.y;
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
            // One press yields one swipe: moving on changes nothing.
            EXPECT_FALSE(input.isTracking);
            // This point is 5 units left of and below the press, far past the threshold, so a
            // detector still tracking would turn Right into Left.
            engine::Input::InjectPointerMove({0, 0});
            harness->Step();
            input.Update();
            EXPECT_EQ(input.eKIND_OF_INPUT(), c.expected);
            input.Reset();
            EXPECT_EQ(input.eKIND_OF_INPUT(), DetectingInput::KIND_OF_INPUT::None);
        }
        // Releases the pointer so that the next case begins with a new press.
        engine::Input::InjectPointerUp({0, 0});
        harness->Step();
    }
}

TEST_F(CamerasAndInputTest, ClickerFindsTheObjectUnderAScreenPoint) {
    auto* cam = World().CreateObject("Cam")->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    engine::Object* target = World().CreateObject("Knob");
    target->GetTransform()->SetPosition({2, 1, 0});
    target->AddComponent<engine::BoxCollider2D>();
    auto* clicker = World().CreateObject("Clicker")->AddComponent<RaycastClicker>();
    // The view centre is at pixel (500, 500) with 100 pixels per unit, so (700, 600) becomes (2,
    // 1), where the target stands.
    EXPECT_EQ(clicker->GetObjCollider(cam, {700, 600}), target);
    EXPECT_EQ(clicker->vMousePos, engine::Vec2(2, 1));
    // Pixel (100, 100) is (-4, -4) in the world, away from the target. The miss also clears the
    // hit kept from the call before.
    EXPECT_EQ(clicker->GetObjCollider(cam, {100, 100}), nullptr);
    EXPECT_EQ(clicker->thisHit.Get(), nullptr);
    EXPECT_EQ(clicker->GetObjCollider(nullptr, {700, 600}), nullptr);
}

TEST_F(CamerasAndInputTest, TouchedUIUsesTheEndedTouchOrThePointer) {
    EXPECT_FALSE(RaycastUIRemover::isTouchedUI());
    RaycastUIRemover::IsUIElementAt = [](engine::Vec2 p) { return p.y > 900; };
    engine::Input::InjectPointerDown({10, 950});
    harness->Step();
    EXPECT_TRUE(RaycastUIRemover::isTouchedUI());
    // The release happens at y 100, outside that area, so the answer follows the release point and
    // not the place of the press.
    engine::Input::InjectPointerUp({10, 100});
    harness->Step();
    EXPECT_FALSE(RaycastUIRemover::isTouchedUI());
}

}  // namespace
