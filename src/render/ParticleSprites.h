#pragma once
// The live particles of every particle system as camera-facing quads, independent of any
// graphics API: one batch per system that has particles, systems in scene order.
//
// Each frame's quads lie in the plane of the screen (the camera's right and up), centred on the
// particle, as wide as its size. Batches and their quad lists are kept from frame to frame, so a
// warmed-up frame allocates nothing. Across all systems at most kSpriteBudget quads are built a
// frame; a system that would pass it draws its first particles only, and says so once. A
// particle at a position or of a size or colour that is not finite is left out.
#include <array>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/particles.h"
#include "platform/texture.h"

namespace vz {

class Camera;
class Engine;

struct ParticleSprite {
    // Lower left, lower right, upper right, upper left as seen from the camera, in world space;
    // the image's first row along the upper edge.
    std::array<Vec3, 4> corners;
    Color color;  // sRGB, straight alpha: multiplies the image
};

struct ParticleBatch {
    const ParticleSystem* system = nullptr;
    ParticleBlend blend = ParticleBlend::Alpha;
    Texture* texture = nullptr;  // null: the soft round dot, softDot()
    std::vector<ParticleSprite> sprites;
};

class ParticleSprites {
  public:
    static constexpr size_t kSpriteBudget = 100000;

    // This frame's batches, seen from camera; valid until the next call.
    std::span<const ParticleBatch> build(Engine& engine, const Camera& camera);
    // Quads built by the last call.
    size_t spriteCount() const { return sprites_; }
    // White, with an alpha that falls from 1 in the middle to 0 at the rim: 32 x 32 RGBA8.
    static const Pixels& softDot();

  private:
    void add(Engine& engine, const ParticleSystem& system, Vec3 right, Vec3 up);

    std::vector<ParticleBatch> batches_;  // the first used_ are this frame's
    size_t used_ = 0;
    size_t sprites_ = 0;
    std::set<std::weak_ptr<detail::Life>, std::owner_less<>> overBudget_;  // logged already
};

}  // namespace vz
