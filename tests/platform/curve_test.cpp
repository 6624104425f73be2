/*
 * Checks cubic evaluation over keys that hold a time, a value and two tangents. The table covers
 * the inside of segments and the edges: outside the keys the end values hold, and a curve without
 * keys reads 0. The second test hands the keys over unsorted.
 */
#include "platform/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vz::Curve;
using vz::Keyframe;

constexpr float kInf = std::numeric_limits<float>::infinity();

struct CurveCase {
    const char* name;
    Curve curve;
    float time;
    float expected;
};

TEST(Curve, Evaluates) {
    const Curve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Slope 2 over a span of 2: tangents are per second, so they scale with the span.
    const Curve sloped({{0, 0, 2, 2}, {2, 4, 2, 2}});
    const Curve offset({{1, 2, 0, 0}, {3, 6, 0, 0}});
    const Curve threeKeys({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}});
    // The offset row shows time being taken relative to its segment: (2 - 1) / 2 = 0.5, and
    // halfway between 2 and 6 is 4.
    const CurveCase cases[] = {
        {"flat tangents: smoothstep", smooth, 0.25f, 0.15625f},
        {"flat tangents: midpoint", smooth, 0.5f, 0.5f},
        {"unit tangents reproduce a line", Curve::linear01(), 0.3f, 0.3f},
        {"tangents scale with the span", sloped, 0.5f, 1.0f},
        {"tangents scale with the span, later", sloped, 1.5f, 3.0f},
        {"keys away from zero", offset, 2.0f, 4.0f},
        {"second segment", threeKeys, 1.5f, 5.0f},
        {"on a middle key", threeKeys, 1.0f, 10.0f},
        {"before the first key", offset, 0.0f, 2.0f},
        {"after the last key", offset, 10.0f, 6.0f},
        {"not a number reads as the start", offset, std::nanf(""), 2.0f},
        {"single key, before", Curve({{1, 7, 0, 0}}), 0.0f, 7.0f},
        {"single key, after", Curve({{1, 7, 0, 0}}), 5.0f, 7.0f},
        {"no keys", Curve(), 0.5f, 0.0f},
        {"infinite tangent holds the value", Curve({{0, 3, 0, kInf}, {1, 9, 0, 0}}), 0.9f, 3.0f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.name;
}

TEST(Curve, UnsortedKeysAreSorted) {
    // Sorted by time the values are 0, 10, 0 at 0, 1, 2, so time 1.5 lies midway between 10 and 0
    // and reads 5.
    Curve c({{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, 0);
    EXPECT_EQ(c.keys()[2].time, 2);
    EXPECT_FLOAT_EQ(c.evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(c.duration(), 2);
}

}  // namespace
