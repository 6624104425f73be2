#pragma once
// Particle systems: small sprites emitted from a shape, moving in a straight line and fading over
// their lifetime, drawn by the renderer as camera-facing quads.
//
// Lifetime: a system lives on its object; its particles live in the system and die with it.
// Thread: main thread only; the simulation runs in the system's update (frame step 4) on the
// scaled frame delta, so a paused game time freezes it.
// Cost: each frame touches every live particle once; storage for maxParticles is taken when the
// system wakes, so a running system allocates nothing per frame. Emission draws from the
// system's own generator, seeded from `seed` each time it starts playing, so a run repeats.
//
// play() starts emission here and in every particle system below this object (its child
// systems); stop() ends emission there, and the particles already out finish their lifetime.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/texture.h"

namespace vz {

// Where particles start and which way they go, in the system's local space (forward is +Z):
// Cone: on a disc of `radius` across +Z, heading out at up to `angle` degrees from +Z;
// Sphere: inside a ball of `radius`, heading away from its centre;
// Edge: on a segment of length 2 × `radius` along X, heading along +Z.
enum class ParticleShape { Cone, Sphere, Edge };
// Local: particles move with the system's object; World: they stay where they were emitted.
enum class ParticleSpace { Local, World };
// Alpha: blended over what is behind; Additive: added to it (glows).
enum class ParticleBlend { Alpha, Additive };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array<const char*, 3> names{"Cone", "Sphere", "Edge"};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::array<const char*, 2> names{"Local", "World"};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::array<const char*, 2> names{"Alpha", "Additive"};
};

class ParticleSystem : public Component {
    VZ_COMPONENT(ParticleSystem)
  public:
    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    // Scene fields.
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;       // seconds of one emission cycle
    float emissionRate = 10;  // particles per second while emitting
    int burstCount = 0;       // particles emitted at once as each cycle begins
    float startLifetime = 5;  // seconds
    float startSpeed = 5;     // units per second
    float startSize = 1;      // sprite side, units
    float endSize = 1;        // size at the end of life, as a multiple of startSize
    Color startColor = Color::white();
    Color endColor = Color::white();  // tint at the end of life: the colour fades towards it
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25;  // cone spread, degrees
    float radius = 1;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleBlend blendMode = ParticleBlend::Alpha;
    int maxParticles = 1000;
    uint32_t seed = 1;
    Ref<Texture> texture;  // empty: a soft round dot

    // Playing this system and its child systems (withChildren), in hierarchy order.
    void play(bool withChildren = true);
    void stop(bool withChildren = true);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // What the renderer draws of one particle.
    Vec3 worldPosition(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // The largest count the system keeps: maxParticles, held to [0, kParticleCap].
    static constexpr int kParticleCap = 100000;
    size_t capacity() const;

    // Host and scene-wiring operations.
    void Play() { play(); }
    void Stop() { stop(); }

  protected:
    void onCreate() override;
    void start() override;
    void update() override;

  private:
    void startEmitting();
    void stopEmitting() { emitting_ = false; }
    void simulate(float dt);
    void emit(int count);
    float random01();
    Vec3 randomInBall();

    bool emitting_ = false;
    float cycleTime_ = 0;  // seconds into the current cycle
    float pending_ = 0;    // fraction of a particle owed by the emission rate
    uint64_t random_ = 0;  // generator state
    std::vector<Particle> particles_;
};

}  // namespace vz
