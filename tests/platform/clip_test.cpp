/*
 * Pins down how an animation clip turns keyed floats into poses. The channel tests check linear,
 * step and cubic lookup at single times, then rotations, malformed channels and unsorted keys, all
 * through evaluate, which returns an empty optional when there is nothing to pose. The clip tests
 * build on that: duration looks across channels, and sample finds each channel's target by path
 * and writes the evaluated value to it.
 */
#include "platform/clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core_fixture.h"

namespace {

using vz::AnimationClip;
using Interp = AnimationClip::Interpolation;
using Path = AnimationClip::Path;

AnimationClip::Channel channel(Path path, Interp interpolation, std::vector<float> times,
                               std::vector<float> values, std::string target = "") {
    return {std::move(target), path, interpolation, std::move(times), std::move(values)};
}

struct InterpolationCase {
    const char* name;
    Interp interpolation;
    std::vector<float> times;
    std::vector<float> values;  // x, y, z per key (cubic: in-tangent, value, out-tangent)
    float time;
    float expectedX;
};

// Only x varies; y and z carry markers that show which key part was read.
const InterpolationCase kInterpolationCases[] = {
    {"linear between keys", Interp::Linear, {0, 2}, {0, 0, 0, 4, 0, 0}, 0.5f, 1},
    {"linear before the first key", Interp::Linear, {1, 2}, {3, 0, 0, 5, 0, 0}, 0, 3},
    {"linear after the last key", Interp::Linear, {1, 2}, {3, 0, 0, 5, 0, 0}, 9, 5},
    {"linear on a key", Interp::Linear, {0, 1, 2}, {0, 0, 0, 7, 0, 0, 1, 0, 0}, 1, 7},
    {"single key", Interp::Linear, {0.5f}, {6, 0, 0}, 3, 6},
    {"step holds the earlier key", Interp::Step, {0, 1, 2}, {1, 0, 0, 2, 0, 0, 3, 0, 0}, 1.9f, 2},
    {"step on a key takes it", Interp::Step, {0, 1, 2}, {1, 0, 0, 2, 0, 0, 3, 0, 0}, 1, 2},
    {"step after the last key", Interp::Step, {0, 1}, {1, 0, 0, 2, 0, 0}, 5, 2},
    // Flat tangents inside the interval (9 marks the unused ones): h01(0.25) = 0.15625.
    {"cubic with flat tangents",
     Interp::CubicSpline,
     {0, 1},
     {9, 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 1, 0, 0, 9, 0, 0},
     0.25f,
     0.15625f},
    // Tangents are per second and scale with the key interval: h10(0.5) * 2 s * 1 = 0.25.
    {"cubic tangent scaled by the interval",
     Interp::CubicSpline,
     {0, 2},
     {0, 0, 0, 0, 0, 0, 1, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, 0},
     1,
     0.25f},
    {"cubic before the first key reads the value",
     Interp::CubicSpline,
     {1, 2},
     {8, 0, 0, 3, 0, 0, 8, 0, 0, /**/ 8, 0, 0, 5, 0, 0, 8, 0, 0},
     0,
     3},
    {"cubic after the last key reads the value",
     Interp::CubicSpline,
     {1, 2},
     {8, 0, 0, 3, 0, 0, 8, 0, 0, /**/ 8, 0, 0, 5, 0, 0, 8, 0, 0},
     3,
     5},
};

TEST(ClipChannel, InterpolatesAsGltfDoes) {
    for (const InterpolationCase& c : kInterpolationCases) {
        // Names the row in a failure message. The first row, for example, lies 0.5 s into a 2 s
        // interval, so the fraction is 0.25 and x is 0 + 0.25 * 4 = 1.
        SCOPED_TRACE(c.name);
        auto value =
            channel(Path::Translation, c.interpolation, c.times, c.values).evaluate(c.time);
        ASSERT_TRUE(value.has_value());
        EXPECT_NEAR(value->x, c.expectedX, 1e-5f);
    }
}

TEST(ClipChannel, RotationTakesTheShortestPath) {
    // The second key is the negated quaternion of +90° about Y: the same orientation, but a
    // component-wise blend would swing the long way round.
    vz::Quat q = vz::Quat::angleAxis(90, vz::Vec3::up());
    // Values run x, y, z, w per key, so the first key is the identity. Halfway to 90° is 45°,
    // whichever sign the second key carries.
    auto rotation =
        channel(Path::Rotation, Interp::Linear, {0, 1}, {0, 0, 0, 1, -q.x, -q.y, -q.z, -q.w});
    auto v = rotation.evaluate(0.5f);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((vz::Quat{v->x, v->y, v->z, v->w}), vz::Quat::angleAxis(45, vz::Vec3::up()));
}

TEST(ClipChannel, CubicRotationIsNormalised) {
    vz::Quat q = vz::Quat::angleAxis(90, vz::Vec3::right());
    auto rotation = channel(
        Path::Rotation, Interp::CubicSpline, {0, 1},
        {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, /**/ 0, 0, 0, 0, q.x, q.y, q.z, q.w, 0, 0, 0, 0});
    auto v = rotation.evaluate(0.5f);
    ASSERT_TRUE(v.has_value());
    // Halfway, with flat tangents, both keys weigh 0.5. The two unit quaternions lie 45° apart, so
    // the raw blend has a squared length of (1 + cos 45°) / 2, about 0.854; only a normalised
    // result gives 1.
    EXPECT_NEAR(v->x * v->x + v->y * v->y + v->z * v->z + v->w * v->w, 1, 1e-5f);
}

TEST(ClipChannel, MalformedChannelsPoseNothing) {
    // In order: no keys at all; two keys but values for one; a rotation key with three of its four
    // components; a cubic key with three of its nine floats.
    const AnimationClip::Channel bad[] = {
        channel(Path::Translation, Interp::Linear, {}, {}),
        channel(Path::Translation, Interp::Linear, {0, 1}, {0, 0, 0}),
        channel(Path::Rotation, Interp::Linear, {0}, {0, 0, 0}),
        channel(Path::Scale, Interp::CubicSpline, {0}, {1, 1, 1}),
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(c.valid());
        EXPECT_FALSE(c.evaluate(0.5f).has_value());
    }
}

TEST(ClipChannel, KeysOutOfOrderStayInBounds) {
    // The 36 floats match four cubic keys, which leaves the order of the times as the one
    // irregularity. Only the presence of a result is asked for, not its value.
    auto c = channel(Path::Translation, Interp::CubicSpline, {0, 5, 1, 3},
                     std::vector<float>(4 * 9, 1.0f));
    for (float t : {0.5f, 1.5f, 2.5f, 4.0f}) EXPECT_TRUE(c.evaluate(t).has_value());
}

TEST(Clip, DurationIsTheLastKeyOfAnyChannel) {
    AnimationClip clip;
    EXPECT_EQ(clip.duration(), 0);
    clip.channels = {channel(Path::Translation, Interp::Linear, {0, 1.5f}, std::vector<float>(6)),
                     channel(Path::Scale, Interp::Step, {0.5f, 2.5f}, std::vector<float>(6)),
                     channel(Path::Scale, Interp::Step, {}, {})};
    // The channels end at 1.5 and 2.5 and the empty one adds nothing, so the latest end wins.
    EXPECT_EQ(clip.duration(), 2.5f);
}

class ClipSample : public vztest::CoreTest {
  protected:
    // Declared before bonnet because members are initialised in order and bonnet takes its address
    // as parent.
    vz::Object& car = make("Car");
    vz::Object& bonnet = make("Bonnet", &car);
};

TEST_F(ClipSample, PosesTargetsByPathAndSkipsMissingOnes) {
    AnimationClip clip;
    clip.channels = {
        channel(Path::Translation, Interp::Linear, {0, 1}, {0, 0, 0, 0, 2, 0}, "Car/Nowhere"),
        channel(Path::Translation, Interp::Linear, {0, 1}, {0, 0, 0, 0, 2, 0}, "Car/Bonnet"),
        channel(Path::Scale, Interp::Linear, {0, 1}, {1, 1, 1, 3, 3, 3}, "Car"),
    };
    // The paths start at Car although the object passed is its child, and the unmatched first
    // channel does not keep the later two from being applied.
    clip.sample(bonnet, 0.5f);
    EXPECT_EQ(bonnet.localPosition(), (vz::Vec3{0, 1, 0}));
    EXPECT_EQ(car.localScale(), (vz::Vec3{2, 2, 2}));
    clip.sample(bonnet, 7);  // clamped to the end
    EXPECT_EQ(bonnet.localPosition(), (vz::Vec3{0, 2, 0}));
}

}  // namespace
