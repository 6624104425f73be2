/*
 * Checks the easing functions against a table of known values and then for rules that hold across
 * all of them: start at 0, end at 1, and clamp time outside that range. An unknown enumerator
 * counts as linear. Between the ends a value may leave the unit range; OutBack, for one, reaches
 * 1.065 at t = 0.45.
 */
#include "platform/ease.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using vz::Ease;
using vz::evaluateEase;

struct EaseCase {
    Ease ease;
    std::array<float, 3> expected;  // at kTimes
};

// Two times below 0.5 and one above it, so both halves of the InOut eases are read. InOutQuad
// gives 2 * 0.3² = 0.18 and, past the middle, 1 - 2 * (1 - 0.7)² = 0.82.
constexpr std::array<float, 3> kTimes{0.3f, 0.45f, 0.7f};

// Expected values computed in double precision from the published Penner formulas.
const EaseCase kCases[] = {
    {Ease::Linear, {0.3, 0.45, 0.7}},
    {Ease::InSine, {0.1089935, 0.239594, 0.5460095}},
    {Ease::OutSine, {0.4539905, 0.649448, 0.8910065}},
    {Ease::InOutSine, {0.2061074, 0.4217828, 0.7938926}},
    {Ease::InQuad, {0.09, 0.2025, 0.49}},
    {Ease::OutQuad, {0.51, 0.6975, 0.91}},
    {Ease::InOutQuad, {0.18, 0.405, 0.82}},
    {Ease::InCubic, {0.027, 0.091125, 0.343}},
    {Ease::OutCubic, {0.657, 0.833625, 0.973}},
    {Ease::InOutCubic, {0.108, 0.3645, 0.892}},
    {Ease::InQuart, {0.0081, 0.04100625, 0.2401}},
    {Ease::OutQuart, {0.7599, 0.9084937, 0.9919}},
    {Ease::InOutQuart, {0.0648, 0.32805, 0.9352}},
    {Ease::InQuint, {0.00243, 0.01845281, 0.16807}},
    {Ease::OutQuint, {0.83193, 0.9496716, 0.99757}},
    {Ease::InOutQuint, {0.03888, 0.295245, 0.96112}},
    {Ease::InExpo, {0.0078125, 0.02209709, 0.125}},
    {Ease::OutExpo, {0.875, 0.9558058, 0.9921875}},
    {Ease::InOutExpo, {0.03125, 0.25, 0.96875}},
    {Ease::InCirc, {0.0460608, 0.1069714, 0.2858572}},
    {Ease::OutCirc, {0.7141428, 0.8351647, 0.9539392}},
    {Ease::InOutCirc, {0.1, 0.2820551, 0.9}},
    {Ease::InElastic, {-0.00390625, 0.01104854, 0.125}},
    {Ease::OutElastic, {0.875, 1.044194, 1.003906}},
    {Ease::InOutElastic, {0.02393889, 0.04341204, 0.9760611}},
    {Ease::InBack, {-0.08019954, -0.09838847, 0.09286774}},
    {Ease::OutBack, {0.9071323, 1.065253, 1.0802}},
    {Ease::InOutBack, {-0.07883348, 0.2594062, 1.078833}},
    {Ease::InBounce, {0.069375, 0.2498438, 0.319375}},
    {Ease::OutBounce, {0.680625, 0.8189062, 0.930625}},
    {Ease::InOutBounce, {0.045, 0.4621875, 0.955}},
};

TEST(Ease, MatchesThePennerFormulas) {
    // Fails when an ease is added without a row here; the loop alone would pass over it.
    ASSERT_EQ(std::size(kCases), static_cast<size_t>(vz::kEaseCount));
    for (const EaseCase& c : kCases)
        for (size_t i = 0; i < kTimes.size(); ++i)
            EXPECT_NEAR(evaluateEase(c.ease, kTimes[i]), c.expected[i], 2e-6)
                << "ease " << static_cast<int>(c.ease) << " at t = " << kTimes[i];
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < vz::kEaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        // The exponential eases need their ends handled apart: 2^(10 * (0 - 1)) is about 0.00098,
        // far outside the tolerance.
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-6) << "ease " << i;
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-6) << "ease " << i;
    }
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
    for (int i = 0; i < vz::kEaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        // Compared exactly, since a clamped time is the very same input.
        EXPECT_EQ(evaluateEase(e, -3), evaluateEase(e, 0)) << "ease " << i;
        EXPECT_EQ(evaluateEase(e, 7), evaluateEase(e, 1)) << "ease " << i;
    }
}

TEST(Ease, UnknownValueEasesLinearly) {
    EXPECT_FLOAT_EQ(evaluateEase(static_cast<Ease>(200), 0.25f), 0.25f);
}

}  // namespace
