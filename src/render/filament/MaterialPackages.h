#pragma once
// The backend's materials, compiled by matc at build time and embedded in the library.
#include <cstdint>
#include <span>

namespace filament {
class Engine;
class Material;
}  // namespace filament

namespace vz {

class MaterialPackages {
  public:
    enum class Kind { Lit, LitTransparent, Overlay, World, Particle, ParticleAdditive };

    static std::span<const uint8_t> bytes(Kind kind);
    // Null when the engine refuses the package.
    static filament::Material* build(filament::Engine& engine, Kind kind);
};

}  // namespace vz
