/*
 * Embeds the compiled materials as byte arrays and builds a Filament material from the one a Kind
 * selects. The caller owns the result and must destroy it through the same engine.
 */
#include "render/filament/MaterialPackages.h"

#include "render/filament/FilamentHeaders.h"

namespace vz {

namespace {

// The included file supplies the initialiser list, so the array's size follows its content.
const uint8_t kLit[] = {
#include "lit.inc"
};
const uint8_t kLitTransparent[] = {
#include "lit_transparent.inc"
};
const uint8_t kOverlay[] = {
#include "overlay.inc"
};
const uint8_t kWorld[] = {
#include "world.inc"
};
const uint8_t kParticle[] = {
#include "particle.inc"
};
const uint8_t kParticleAdditive[] = {
#include "particle_additive.inc"
};

}  // namespace

std::span<const uint8_t> MaterialPackages::bytes(Kind kind) {
    switch (kind) {
        case Kind::Lit:
            return kLit;
        case Kind::LitTransparent:
            return kLitTransparent;
        case Kind::Overlay:
            return kOverlay;
        case Kind::World:
            return kWorld;
        case Kind::Particle:
            return kParticle;
        case Kind::ParticleAdditive:
            return kParticleAdditive;
    }
    // Reached only with a value outside the enum; leaving out a default lets compilers warn about
    // a kind without a case.
    return {};
}

filament::Material* MaterialPackages::build(filament::Engine& engine, Kind kind) {
    const std::span<const uint8_t> package = bytes(kind);
    return filament::Material::Builder().package(package.data(), package.size()).build(engine);
}

}  // namespace vz
