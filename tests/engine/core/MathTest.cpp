/*
 * Checks rotation, scalar, colour and random helpers against values worked out by hand. Angles are
 * in degrees, and float results are mostly compared within a tolerance. Random draws come from one
 * seeded static source, so the order of calls matters there.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Vec3.h"

namespace engine {
namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(QuatTest, ScreenAxisTurnsXTowardsY) {
    ExpectVec(Quat::Euler(0, 0, 90) * Vec3{1, 0, 0}, {0, 1, 0});
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3{0, 0, 1}, {1, 0, 0});
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3{0, 1, 0}, {0, 0, 1});
}

TEST(QuatTest, EulerRoundTripsInZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0},    {0, 0, 45},   {0, 0, 270},   {10, 20, 30},
                          {80, 200, 5}, {300, 10, 0}, {0, 0, 359.5f}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        float tol = 2e-3f;
        // Compares the rotations as well as the angles, since different angles can describe the
        // same rotation.
        EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f)
            << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR(back.x, e.x, tol);
        EXPECT_NEAR(back.y, e.y, tol);
        EXPECT_NEAR(back.z, e.z, tol);
    }
    // Gimbal lock still gives an equivalent rotation.
    Vec3 locked = Quat::Euler(90, 30, 40).EulerAngles();
    // At x = 90 the y and z turns share an axis, so the angles are not unique and just the
    // rotation is compared.
    EXPECT_LT(Quat::Angle(Quat::Euler(locked), Quat::Euler(90, 30, 40)), 0.05f);
}

TEST(QuatTest, AngleInterpolationAndRotateTowards) {
    Quat a = Quat::Euler(0, 0, 10);
    Quat b = Quat::Euler(0, 0, 100);
    EXPECT_NEAR(Quat::Angle(a, b), 90, 1e-3);
    // Halfway from 10 to 100 is 10 + 0.5 * 90 = 55.
    EXPECT_NEAR(Quat::Slerp(a, b, 0.5f).EulerAngles().z, 55, 1e-3);
    EXPECT_NEAR(Quat::Lerp(a, b, 2.f).EulerAngles().z, 100, 1e-3);  // t clamped
    // Moves at most 30 degrees, 10 to 40; the next call, allowed 500, stops at the target 100.
    EXPECT_NEAR(Quat::RotateTowards(a, b, 30).EulerAngles().z, 40, 1e-3);
    EXPECT_NEAR(Quat::RotateTowards(a, b, 500).EulerAngles().z, 100, 1e-3);
    // The short way round across 0.
    EXPECT_NEAR(Quat::Slerp(Quat::Euler(0, 0, 350), Quat::Euler(0, 0, 10), 0.5f).EulerAngles().z, 0,
                1e-3);
    ExpectVec((a * a.Inverse()) * Vec3{1, 2, 3}, {1, 2, 3});
}

TEST(MathfTest, ScalarHelpers) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.f, 0.f, 1.f), 0.f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A step of 3 from 9 would reach 12, so the result stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    // The plain difference is 10 - 350 = -340, which wraps to the shorter turn of 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Negative input wraps upwards: -30 + 360 = 330.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
    Color c = Color::Lerp(Color::Black(), Color::White(), 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.f);
}

TEST(RandomTest, SeededRangesStayInBoundsAndRepeat) {
    Random::Seed(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // The integer range leaves out its upper bound, giving 0, 1 or 2, while the float check
        // below allows both ends.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        first.push_back(v);
        seen.insert(v);
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(seen.size(), 3u);
    Random::Seed(42);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Random::Range(0, 3), first[i]);
        // Repeats the first loop's float draw so that the integer draws stay in step with it.
        Random::Range(-1.f, 1.f);
    }
    // An empty or reversed range returns the first bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine
