/*
 * Checks which points lie inside box, circle and polygon colliders, and which collider Physics2D
 * reports when several share a point. Make puts a collider on a new object in the harness's world,
 * and the shape tests then ask the collider directly through ExpectCases. The ordering and
 * lifetime tests ask Physics2D, which searches the world and weighs sorting order, depth and age.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/Harness.h"
#include "engine/input/Physics2D.h"
#include "engine/input/PolygonCollider2D.h"

using namespace engine;

namespace {

class Physics2DTest : public ::testing::Test {
  protected:
    // The provider is static and would go on ordering the colliders of later tests.
    void TearDown() override { Physics2D::SetSortingOrderProvider({}); }

    template <class C>
    C* Make(const char* name, Vec3 pos = {}) {
        Object* o = harness.GetWorld().CreateObject(name);
        o->GetTransform()->SetPosition(pos);
        return o->AddComponent<C>();
    }

    Harness harness;
};

struct PointCase {
    Vec2 point;
    bool inside;
};

// Each point is checked even after one fails, and the message gives its coordinates, so one run
// shows the whole pattern of a wrong shape.
void ExpectCases(const Collider2D* c, const std::vector<PointCase>& cases) {
    for (const PointCase& pc : cases)
        EXPECT_EQ(c->OverlapPoint(pc.point), pc.inside)
            << "at (" << pc.point.x << ", " << pc.point.y << ")";
}

TEST_F(Physics2DTest, BoxFollowsOffsetRotationAndScale) {
    auto* box = Make<BoxCollider2D>("Box", {10, 0, 0});
    box->size = {2, 1};
    // The centre is now (11, 0), so the box covers x from 10 to 12 and y from -0.5 to 0.5.
    box->offset = {1, 0};
    ExpectCases(box,
                {{{10.1f, 0}, true}, {{12, 0.5f}, true}, {{9.9f, 0}, false}, {{11, 0.6f}, false}});
    // A quarter turn makes the wide side tall; scale doubles it.
    box->GetTransform()->SetEulerAngles({0, 0, 90});
    // The offset turns and scales along with the box: (1, 0) becomes (0, 2), the centre (10, 2).
    // The box now covers x from 9 to 11 and y from 0 to 4.
    box->GetTransform()->SetLocalScale({2, 2, 1});
    ExpectCases(box,
                {{{10, 3.9f}, true}, {{10.9f, 2}, true}, {{11.1f, 2}, false}, {{12, 0}, false}});
}

TEST_F(Physics2DTest, CircleStaysRoundUnderUnevenScale) {
    auto* circle = Make<CircleCollider2D>("Circle", {0, 0, 0});
    circle->radius = 1;
    circle->offset = {0, 1};
    ExpectCases(circle, {{{0, 1.99f}, true}, {{0.7f, 1.7f}, true}, {{0, -0.01f}, false}});
    // The centre stays at (0, 1) and the radius becomes 3, so the circle reaches up to y = 4.
    circle->GetTransform()->SetLocalScale({3, 1, 1});
    // The centre moves with the scale of the offset (y scale 1); the radius takes the larger scale.
    ExpectCases(circle, {{{2.9f, 1}, true}, {{0, 3.9f}, true}, {{0, 4.1f}, false}});
}

TEST_F(Physics2DTest, PolygonHandlesConcaveShapesAndTooFewPoints) {
    auto* poly = Make<PolygonCollider2D>("L", {1, 1, 0});
    // Points are relative to the object at (1, 1): the notch tested at (2.5, 2.5) is (1.5, 1.5) in
    // these coordinates.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    ExpectCases(poly, {{{1.5f, 1.5f}, true},   // lower arm
                       {{2.5f, 1.5f}, true},   // right end of the lower arm
                       {{2.5f, 2.5f}, false},  // the notch of the L
                       {{1.5f, 2.5f}, true},
                       {{3, 1}, true},  // on an edge
                       {{0.9f, 1.5f}, false}});
    poly->points = {{0, 0}, {2, 0}};
    // (2, 1) lies right on the segment between the two points, yet fewer than three points enclose
    // nothing.
    EXPECT_FALSE(poly->OverlapPoint({2, 1}));
}

TEST_F(Physics2DTest, TopmostIsSortingOrderThenNearerThenNewer) {
    auto* back = Make<BoxCollider2D>("Back", {0, 0, 0});
    auto* front = Make<BoxCollider2D>("Front", {0, 0, 1});
    auto* newer = Make<BoxCollider2D>("Newer", {0, 0, 0});
    // Nearer the viewer (higher z) wins over newer.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front);
    // Front leads by its z of 1; the other two tie at 0, so the newer comes first.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{front, newer, back}));
    // Same z: created last wins.
    front->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), newer);
    // Sorting order beats both.
    Physics2D::SetSortingOrderProvider([](const Object& o) { return o.Name() == "Back" ? 5 : 0; });
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), back);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
}

TEST_F(Physics2DTest, InactiveDisabledAndDestroyedCollidersAreNotFound) {
    auto* a = Make<BoxCollider2D>("A");
    auto* b = Make<BoxCollider2D>("B");
    Object* parent = harness.GetWorld().CreateObject("Parent");
    b->GetObject()->SetParent(parent);
    // B is newer and would win at this point, so finding A shows that an inactive parent hides B.
    parent->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
    a->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->SetEnabled(true);
    harness.GetWorld().Destroy(a->GetObject());
    // The destroyed collider is gone from the results at once, before the next frame runs.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    harness.Step();
    parent->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b);
}

}  // namespace
