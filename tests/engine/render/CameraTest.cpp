/*
 * Checks how an orthographic camera maps between screen pixels and world units, and how the active
 * and main cameras are chosen. Each test builds cameras in the harness's world; the screen size
 * they convert with lives in App, outside the fixture, so it is set before and reset after each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Harness.h"
#include "engine/render/Camera.h"
#include "engine/services/App.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { App::SetScreenSize(800, 400); }
    void TearDown() override { App::Reset(); }

    Camera* MakeCamera(const char* name, Vec3 pos, float size, float depth, bool main = false) {
        Object* o = harness.GetWorld().CreateObject(name);
        o->GetTransform()->SetPosition(pos);
        auto* cam = o->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->depth = depth;
        cam->isMain = main;
        return cam;
    }

    Harness harness;
};

TEST_F(CameraTest, ScreenAndWorldConvertBothWays) {
    Camera* cam = MakeCamera("Cam", {10, -2, -10}, 5, 0);
    // 400 px high shows 10 units: 40 px per unit; the centre of the screen is the camera.
    EXPECT_EQ(cam->ScreenToWorldPoint({400, 200}), Vec3(10, -2, -10));
    // From the centre, -400 px and -200 px are -10 and -5 units, so (10, -2) becomes (0, -7). The
    // z is the camera's own.
    EXPECT_EQ(cam->ScreenToWorldPoint({0, 0}), Vec3(0, -7, -10));
    EXPECT_EQ(cam->ScreenToWorldPoint({800, 400}), Vec3(20, 3, -10));
    EXPECT_EQ(cam->WorldToScreenPoint({12, -1, 3}), Vec2(480, 240));
    EXPECT_FLOAT_EQ(cam->HalfWidth(), 10);
    EXPECT_TRUE(cam->Sees({19, 2}));
    EXPECT_FALSE(cam->Sees({21, 2}));
}

TEST_F(CameraTest, ConversionFollowsParentAndScreenSize) {
    Object* parent = harness.GetWorld().CreateObject("Room");
    parent->GetTransform()->SetPosition({100, 0, 0});
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, 2, 0);
    // With false the local position stays (0, 0, 0), so the camera moves to the parent's x of 100.
    cam->GetObject()->SetParent(parent, false);
    EXPECT_EQ(cam->ScreenToWorldPoint({400, 200}), Vec3(100, 0, 0));
    App::SetScreenSize(400, 400);
    // Now 400 px show 4 units, 100 px per unit: 200 px from the centre is 2 units.
    EXPECT_EQ(cam->ScreenToWorldPoint({400, 400}), Vec3(102, 2, 0));
}

TEST_F(CameraTest, ActiveCamerasByDepthAndMainIsTheActiveOneMarked) {
    Camera* a = MakeCamera("A", {}, 5, 2, true);
    Camera* b = MakeCamera("B", {}, 5, -1);
    Camera* c = MakeCamera("C", {}, 5, 2, true);
    // Lowest depth first; a and c tie at 2 and keep their creation order, which also makes a the
    // main one.
    EXPECT_EQ(Camera::AllActive(), (std::vector<Camera*>{b, a, c}));
    EXPECT_EQ(Camera::Main(), a);
    a->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::AllActive(), (std::vector<Camera*>{b, c}));
    EXPECT_EQ(Camera::Main(), c);
    c->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    harness.GetWorld().Destroy(b->GetObject());
    EXPECT_TRUE(Camera::AllActive().empty());
}

}  // namespace
