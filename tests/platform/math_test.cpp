/*
 * Pins down the conventions of the vector, quaternion and angle code: degrees, rotation signs, the
 * order in which Euler angles apply, and the ranges angles are returned in. The equality tests
 * matter to the rest, because later checks compare vectors and rotations with the same tolerant
 * operators. Rotations are compared as orientations, so q and -q count as equal and different
 * Euler triples may match.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

namespace {

using vz::Quat;
using vz::Vec3;

::testing::AssertionResult inDegreeRange(Vec3 e) {
    // The condition is written as a negated range test so that NaN, which fails both comparisons,
    // is reported as out of range too.
    for (int i = 0; i < 3; ++i)
        if (!(e[i] >= 0 && e[i] < 360))
            return ::testing::AssertionFailure() << "component " << i << " = " << e[i];
    return ::testing::AssertionSuccess();
}

TEST(Vec3Equality, SquaredDifferenceBelowThreshold) {
    Vec3 a{1, 2, 3};
    // Squared, the offsets are 0.81e-10 here and 1.21e-10 on the next line, so the threshold lies
    // between them.
    EXPECT_TRUE(a == (a + Vec3{0.9e-5f, 0, 0}));
    EXPECT_FALSE(a == (a + Vec3{1.1e-5f, 0, 0}));
    EXPECT_FALSE(a == (a + Vec3{0.8e-5f, 0.8e-5f, 0}));  // 1.28e-10 in all
}

TEST(QuatEquality, SignAndSmallAngles) {
    Quat q = Quat::euler({10, 20, 30});
    EXPECT_TRUE(q == (Quat{-q.x, -q.y, -q.z, -q.w}));
    // The limit falls between a turn of 0.1 and one of 0.2 degrees. Their quaternion dot products
    // with q are about 1 - 3.8e-7 and 1 - 1.5e-6, so a small change of tolerance shows here.
    EXPECT_TRUE(q == Quat::angleAxis(0.1f, Vec3::up()) * q);
    EXPECT_FALSE(q == Quat::angleAxis(0.2f, Vec3::up()) * q);
}

TEST(Euler, AxesFollowTheRightHandRule) {
    EXPECT_EQ(Quat::euler({90, 0, 0}) * Vec3::forward(), (Vec3{0, -1, 0}));
    EXPECT_EQ(Quat::euler({0, 90, 0}) * Vec3::forward(), (Vec3{1, 0, 0}));
    EXPECT_EQ(Quat::euler({0, 0, 90}) * Vec3::right(), (Vec3{0, 1, 0}));
}

TEST(Euler, AppliesRollThenPitchThenYaw) {
    // Roll first turns right into up, which the yaw leaves alone; yaw first would not.
    EXPECT_EQ(Quat::euler({0, 90, 90}) * Vec3::right(), Vec3::up());
    Vec3 e{25, -70, 140};
    Quat composed = Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) *
                    Quat::angleAxis(e.z, Vec3::forward());
    EXPECT_TRUE(Quat::euler(e) == composed);
}

TEST(Euler, ReadsBackInZeroTo360) {
    Vec3 e = Quat::euler({-30, -90, -10}).eulerAngles();
    EXPECT_TRUE(inDegreeRange(e));
    EXPECT_EQ(e, (Vec3{330, 270, 350})) << e.x << " " << e.y << " " << e.z;
    EXPECT_TRUE(inDegreeRange(Quat::identity().eulerAngles()));
}

TEST(Euler, RoundTripsEveryOrientation) {
    // Includes pitches close to the poles, where yaw and roll nearly share an axis.
    const float pitches[] = {0,  15,    45,  80,  89,     89.5f, 89.9f,
                             90, 90.5f, 135, 180, 269.5f, 270,   300};
    const float others[] = {0, 30, 90, 135, 180, 250, 359};
    for (float pitch : pitches)
        for (float yaw : others)
            for (float roll : others) {
                Vec3 e{pitch, yaw, roll};
                Quat q = Quat::euler(e);
                Vec3 back = q.eulerAngles();
                EXPECT_TRUE(inDegreeRange(back)) << pitch << " " << yaw << " " << roll;
                // Angles need not come back as they went in: {135, 0, 0} and {45, 180, 180} are
                // the same orientation. Only the rebuilt rotation is compared.
                EXPECT_TRUE(Quat::euler(back) == q)
                    << pitch << " " << yaw << " " << roll << " read back as " << back.x << " "
                    << back.y << " " << back.z;
            }
}

TEST(LookRotation, ForwardPointsAlongTheDirection) {
    const Vec3 directions[] = {{1, 0, 0},   {-1, 0, 0},      {0, 0, -1}, {0, 0, 1}, {1, 2, 3},
                               {-3, 1, -2}, {0, -1, 0.001f}, {0, 1, 0},  {0, -1, 0}};
    for (Vec3 d : directions) {
        Quat q = Quat::lookRotation(d);
        EXPECT_EQ(q * Vec3::forward(), d.normalized()) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);
    }
}

TEST(LookRotation, KeepsRightLevelWithTheUpVector) {
    Quat q = Quat::lookRotation({1, 2, 3});
    EXPECT_NEAR(dot(q * Vec3::right(), Vec3::up()), 0, 1e-6);
    // A level right vector alone would also allow an upside-down result; this rules it out.
    EXPECT_GT(dot(q * Vec3::up(), Vec3::up()), 0);
    EXPECT_TRUE(Quat::lookRotation({1, 0, 0}) == Quat::euler({0, 90, 0}));
    EXPECT_TRUE(Quat::lookRotation({0, 0, 0}) == Quat::identity());
}

TEST(Slerp, TakesTheShortWay) {
    Quat a = Quat::identity(), b = Quat::euler({0, 90, 0});
    EXPECT_TRUE(slerp(a, b, 0.5f) == Quat::euler({0, 45, 0}));
    // The negated quaternion is the same orientation, but its dot product with a is negative.
    // Blending without flipping one sign would go the long way round.
    EXPECT_TRUE(slerp(a, Quat{-b.x, -b.y, -b.z, -b.w}, 0.5f) == Quat::euler({0, 45, 0}));
    EXPECT_TRUE(slerp(a, b, 1) == b);
}

TEST(Angles, WrapAndShortestDifference) {
    struct Case {
        float in, wrapped;
    };
    // Adding 360 to -1e-8f rounds to exactly 360 in float, so the result has to be brought back to
    // 0 to stay below the upper bound.
    for (Case c : {Case{0, 0}, {360, 0}, {720, 0}, {-90, 270}, {450, 90}, {-1e-8f, 0}}) {
        float w = vz::wrapDegrees(c.in);
        EXPECT_FLOAT_EQ(w, c.wrapped) << c.in;
        EXPECT_LT(w, 360) << c.in;
    }
    EXPECT_FLOAT_EQ(vz::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(vz::deltaAngle(10, 350), -20);
    // A half turn is reported as +180 from either side, while 181 becomes -179: the range excludes
    // -180 and includes 180.
    EXPECT_FLOAT_EQ(vz::deltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(vz::deltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(vz::deltaAngle(0, 181), -179);
}

}  // namespace
