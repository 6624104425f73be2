// The environment's maps, made on the CPU: laid out as the engine reads cubemaps, energy kept
// through the prefilter, and the harmonics of a known sky. No display needed.
#ifdef VZ_RENDER_FILAMENT

#include "render/filament/EnvironmentMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using vz::EnvironmentMaps;
using float3 = EnvironmentMaps::float3;
constexpr float kPi = std::numbers::pi_v<float>;

float3 texel(const EnvironmentMaps::Prefiltered& maps, size_t level, int face, int x, int y) {
    const int side = std::max(maps.side >> level, 1);
    const float* at = &maps.levels[level][((size_t(face) * side + y) * side + x) * 3];
    return {at[0], at[1], at[2]};
}

// Where a cubemap's faces point, and which way their rows run: a fault here turns the studio
// upside down or swaps its sides.
TEST(EnvironmentMapsTest, FacesAndRowsRunAsTheEnginesCubemaps) {
    const struct {
        int face;
        float3 centre, topRow;
    } faces[] = {
        {0, {1, 0, 0}, {0, 1, 0}},  {1, {-1, 0, 0}, {0, 1, 0}}, {2, {0, 1, 0}, {0, 0, -1}},
        {3, {0, -1, 0}, {0, 0, 1}}, {4, {0, 0, 1}, {0, 1, 0}},  {5, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face);
        const float3 centre = EnvironmentMaps::direction(f.face, 8, 8, 16);
        EXPECT_NEAR(dot(centre, f.centre), 1, 1e-5);
        const float3 top = EnvironmentMaps::direction(f.face, 8, 0.5f, 16);
        EXPECT_GT(dot(top - centre, f.topRow), 0.5f);
    }
}

TEST(EnvironmentMapsTest, AnEvenSkyStaysEvenAtEveryRoughness) {
    const auto maps = EnvironmentMaps::prefilter([](float3) { return float3{0.5f, 1, 2}; }, 8);
    ASSERT_EQ(maps.levels.size(), 4u);  // 8, 4, 2, 1
    for (size_t level = 0; level < maps.levels.size(); ++level)
        for (int face = 0; face < 6; ++face) {
            const float3 c = texel(maps, level, face, 0, 0);
            EXPECT_NEAR(c.x, 0.5f, 1e-4) << level;
            EXPECT_NEAR(c.z, 2, 1e-4) << level;
        }
    // Only the constant band: L00 = 4 pi L Y00.
    EXPECT_NEAR(maps.radianceSh[0].y, 4 * kPi * 0.282095f, 1e-3);
    for (size_t i = 1; i < 9; ++i) EXPECT_NEAR(length(maps.radianceSh[i]), 0, 1e-2) << i;
}

// Light from above only: the sharp level keeps its edge, rough levels blur it into the sides,
// and the harmonics lean up.
TEST(EnvironmentMapsTest, RoughLevelsSpreadALightAndTheHarmonicsPointAtIt) {
    const auto fromAbove = [](float3 d) { return float3{d.y > 0.9f ? 10.0f : 0.0f}; };
    const auto maps = EnvironmentMaps::prefilter(fromAbove, 16);
    const size_t last = maps.levels.size() - 1;
    EXPECT_GT(texel(maps, 0, 2, 8, 8).x, 9.9f);      // straight up
    EXPECT_EQ(texel(maps, 0, 4, 8, 8).x, 0);         // the horizon, sharp
    EXPECT_GT(texel(maps, last - 1, 4, 0, 0).x, 0);  // the horizon, rough
    EXPECT_EQ(texel(maps, last, 3, 0, 0).x, 0);      // never from below
    EXPECT_GT(maps.radianceSh[1].x, 0);              // the y band
    EXPECT_NEAR(maps.radianceSh[3].x, 0, 1e-3);      // no x lean
    EXPECT_FLOAT_EQ(EnvironmentMaps::levelRoughness(0, 5), 0);
    EXPECT_FLOAT_EQ(EnvironmentMaps::levelRoughness(4, 5), 1);
}

// The vehicle stands along X: the studio lights both sides, and both ends, alike.
TEST(EnvironmentMapsTest, TheStudioIsSymmetricAndBrightestAbove) {
    for (const float3 d : {float3{0.3f, 0.2f, 0.93f}, float3{0.95f, 0.3f, 0.1f},
                           float3{0.1f, 0.97f, 0.2f}, float3{0.5f, -0.5f, 0.7f}}) {
        const float3 n = normalize(d);
        const float3 here = EnvironmentMaps::studio(n);
        EXPECT_EQ(here, EnvironmentMaps::studio({-n.x, n.y, n.z}));
        EXPECT_EQ(here, EnvironmentMaps::studio({n.x, n.y, -n.z}));
    }
    EXPECT_GT(EnvironmentMaps::studio({0, 1, 0}).x, EnvironmentMaps::studio({0, 0, 1}).x);
    EXPECT_GT(EnvironmentMaps::studio({0, 0.25f, 0.97f}).x, EnvironmentMaps::studio({0, 0, 1}).x);
    EXPECT_LT(EnvironmentMaps::studio({0, -1, 0}).x, EnvironmentMaps::studio({0.6f, 0, 0.8f}).x);
}

}  // namespace

#endif  // VZ_RENDER_FILAMENT
