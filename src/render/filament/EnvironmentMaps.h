#pragma once
// The surroundings' light as the engine takes it: radiance in every direction, prefiltered on the
// CPU into a reflections cubemap (one mip level per roughness step) and projected onto spherical
// harmonics for diffuse light. Made in code, so that every run and every machine lights a scene
// the same way and no environment file has to be found at run time.
#include <array>
#include <functional>
#include <vector>

#include <math/vec3.h>

namespace vz {

class EnvironmentMaps {
  public:
    using float3 = filament::math::float3;
    using Radiance = std::function<float3(float3 direction)>;

    // Level 0's face side; each further level halves it, down to one texel.
    static constexpr int kBaseSide = 64;

    struct Prefiltered {
        int side = 0;  // of level 0
        // Per level: the six faces (+X, -X, +Y, -Y, +Z, -Z), each side x side RGB texels, rows
        // top first, as the engine's cubemaps are laid out.
        std::vector<std::vector<float>> levels;
        std::array<float3, 9> radianceSh{};  // bands 0 to 2, index l * (l + 1) + m
    };

    // The default studio: soft boxes above and along both sides of the vehicle (which stands
    // along X), a light grey wall and a darker floor. Symmetric front to back and side to side.
    static float3 studio(float3 direction);
    // The unit direction through the centre of a texel of a cube face of the given side.
    static float3 direction(int face, float x, float y, int side);
    // The perceptual roughness the engine reads from a level of so many.
    static float levelRoughness(int level, int levels);
    static Prefiltered prefilter(const Radiance& radiance, int side = kBaseSide);
    static std::array<float3, 9> project(const Radiance& radiance);
};

}  // namespace vz
