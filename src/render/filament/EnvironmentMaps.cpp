#include "render/filament/EnvironmentMaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vz {

namespace {

using float3 = EnvironmentMaps::float3;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSamples = 96;  // per texel of a rough level
constexpr int kShRows = 48;   // latitude steps of the harmonics' integration

float smoothBox(float v, float lo, float hi, float soft) {
    return std::clamp((v - lo) / soft, 0.0f, 1.0f) * std::clamp((hi - v) / soft, 0.0f, 1.0f);
}

float radicalInverse(uint32_t bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return float(bits) * 2.3283064365386963e-10f;
}

// A half vector around n drawn from the GGX distribution of roughness a (alpha).
float3 ggxHalfVector(float u, float v, float a, float3 n) {
    const float phi = 2 * kPi * u;
    const float cosTheta = std::sqrt((1 - v) / (1 + (a * a - 1) * v));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float3 up = std::abs(n.y) < 0.999f ? float3{0, 1, 0} : float3{1, 0, 0};
    const float3 tx = normalize(cross(up, n));
    const float3 ty = cross(n, tx);
    return normalize(tx * (sinTheta * std::cos(phi)) + ty * (sinTheta * std::sin(phi)) +
                     n * cosTheta);
}

float3 filtered(const EnvironmentMaps::Radiance& radiance, float3 n, float roughness) {
    if (roughness <= 0) return radiance(n);
    const float a = roughness * roughness;
    float3 sum{0};
    float weight = 0;
    for (int i = 0; i < kSamples; ++i) {
        const float3 h = ggxHalfVector(float(i) / kSamples, radicalInverse(uint32_t(i)), a, n);
        const float3 l = h * (2 * dot(n, h)) - n;
        const float nl = dot(n, l);
        if (nl <= 0) continue;
        sum += radiance(l) * nl;
        weight += nl;
    }
    return weight > 0 ? sum / weight : radiance(n);
}

std::array<float, 9> shBasis(float3 d) {
    return {0.282095f,
            0.488603f * d.y,
            0.488603f * d.z,
            0.488603f * d.x,
            1.092548f * d.x * d.y,
            1.092548f * d.y * d.z,
            0.315392f * (3 * d.z * d.z - 1),
            1.092548f * d.x * d.z,
            0.546274f * (d.x * d.x - d.y * d.y)};
}

}  // namespace

float3 EnvironmentMaps::studio(float3 d) {
    // Wall and floor: a floor darker than the wall, brightening towards the ceiling.
    float3 light = d.y < 0 ? float3{0.16f, 0.16f, 0.17f} * (1 + d.y * 0.5f)
                           : float3{0.32f, 0.32f, 0.34f} + float3{0.22f} * d.y;
    // A bright band of floor all round, where a body's sides, seen from above, reflect it.
    light += float3{0.8f} * smoothBox(d.y, -0.5f, -0.08f, 0.12f);
    // The ceiling's soft box over the vehicle, longer than wide.
    if (d.y > 0.5f) {
        const float x = d.x / d.y, z = d.z / d.y;
        light +=
            float3{5.0f} * smoothBox(x, -0.7f, 0.7f, 0.15f) * smoothBox(z, -0.35f, 0.35f, 0.1f);
    }
    // A long strip at shoulder height along each side: the highlight the body's sides show.
    light += float3{2.4f} * smoothBox(std::abs(d.z), 0.8f, 1.01f, 0.05f) *
             smoothBox(d.y, 0.12f, 0.4f, 0.06f);
    // A dimmer, warmer fill at each end.
    light += float3{1.0f, 0.92f, 0.82f} * smoothBox(std::abs(d.x), 0.85f, 1.01f, 0.05f) *
             smoothBox(d.y, 0.0f, 0.5f, 0.1f);
    return light;
}

float3 EnvironmentMaps::direction(int face, float x, float y, int side) {
    const float cx = 2 * x / float(side) - 1;
    const float cy = 1 - 2 * y / float(side);
    float3 d;
    switch (face) {
        case 0:
            d = {1, cy, -cx};
            break;
        case 1:
            d = {-1, cy, cx};
            break;
        case 2:
            d = {cx, 1, -cy};
            break;
        case 3:
            d = {cx, -1, cy};
            break;
        case 4:
            d = {cx, cy, 1};
            break;
        default:
            d = {-cx, cy, -1};
            break;
    }
    return normalize(d);
}

// The engine reads level = (levels - 1) * r * (2 - r) for a perceptual roughness r.
float EnvironmentMaps::levelRoughness(int level, int levels) {
    if (levels <= 1) return 0;
    const float x = float(level) / float(levels - 1);
    return 1 - std::sqrt(std::max(0.0f, 1 - x));
}

EnvironmentMaps::Prefiltered EnvironmentMaps::prefilter(const Radiance& radiance, int side) {
    Prefiltered out;
    out.side = std::max(side, 1);
    int levels = 1;
    for (int s = out.side; s > 1; s /= 2) ++levels;
    for (int level = 0; level < levels; ++level) {
        const int s = std::max(out.side >> level, 1);
        const float roughness = levelRoughness(level, levels);
        std::vector<float>& texels = out.levels.emplace_back(size_t(6) * s * s * 3);
        float* at = texels.data();
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x, at += 3) {
                    const float3 c =
                        filtered(radiance, direction(face, x + 0.5f, y + 0.5f, s), roughness);
                    at[0] = c.x, at[1] = c.y, at[2] = c.z;
                }
    }
    out.radianceSh = project(radiance);
    return out;
}

// Integrated over latitude and longitude, each cell weighted by its solid angle.
std::array<float3, 9> EnvironmentMaps::project(const Radiance& radiance) {
    std::array<float3, 9> sh{};
    const int columns = kShRows * 2;
    const float dTheta = kPi / kShRows, dPhi = 2 * kPi / columns;
    for (int row = 0; row < kShRows; ++row) {
        const float theta = (row + 0.5f) * dTheta;
        const float solidAngle = std::sin(theta) * dTheta * dPhi;
        for (int column = 0; column < columns; ++column) {
            const float phi = (column + 0.5f) * dPhi;
            const float3 d{std::sin(theta) * std::cos(phi), std::cos(theta),
                           std::sin(theta) * std::sin(phi)};
            const float3 l = radiance(d) * solidAngle;
            const std::array<float, 9> basis = shBasis(d);
            for (size_t i = 0; i < sh.size(); ++i) sh[i] += l * basis[i];
        }
    }
    return sh;
}

}  // namespace vz
