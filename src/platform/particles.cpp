/*
 * Runs particle emission and motion, and works out how each particle looks at its age. Every
 * update hands the frame delta to simulate(), which ages, drops and moves the live particles first
 * and emits new ones after, so a new particle starts at age 0 on its emission point. Rate and
 * bursts both go through emit(), which fills only the room left under capacity(). All random draws
 * advance one generator state, so changing the number or order of draws changes every later
 * particle.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/time.h"

namespace vz {

VZ_REGISTER(ParticleSystem, "ParticleSystem",
            VZ_FIELDS(t, playOnAwake, looping, duration, emissionRate, burstCount, startLifetime,
                      startSpeed, startSize, endSize, startColor, endColor, shape, angle, radius,
                      simulationSpace, blendMode, maxParticles, seed, texture);
            t.op("Play", &ParticleSystem::Play); t.op("Stop", &ParticleSystem::Stop))

namespace {

// Not-a-number and negative rates, lifetimes and sizes count as nothing.
float nonNegative(float v) {
    // The comparison is false for not-a-number, which therefore also gives 0.
    return v > 0 ? v : 0;
}

template <typename F>
void forEachSystem(ParticleSystem& self, bool withChildren, F&& fn) {
    if (!withChildren) return fn(self);
    self.object().visitSubtree([&](Object& o) {
        // An object may carry several systems; each of them is reached, including those beside
        // self.
        for (ParticleSystem* s : o.getComponents<ParticleSystem>()) fn(*s);
        return true;
    });
}

}  // namespace

void ParticleSystem::onCreate() {
    particles_.reserve(capacity());
}

void ParticleSystem::start() {
    // A system already set going by play() is left alone, so its cycle and burst do not begin
    // twice.
    if (playOnAwake && !emitting_) startEmitting();
}

void ParticleSystem::update() {
    simulate(engine().time().deltaTime);
}

void ParticleSystem::play(bool withChildren) {
    forEachSystem(*this, withChildren, [](ParticleSystem& s) {
        if (!s.emitting_) s.startEmitting();
    });
}

void ParticleSystem::stop(bool withChildren) {
    forEachSystem(*this, withChildren, [](ParticleSystem& s) { s.stopEmitting(); });
}

size_t ParticleSystem::capacity() const {
    return size_t(std::clamp(maxParticles, 0, kParticleCap));
}

// A system that starts again after it went quiet repeats its first run exactly.
void ParticleSystem::startEmitting() {
    // With particles still alive the generator carries on from where it was instead of reseeding.
    if (particles_.empty()) random_ = seed;
    // maxParticles may have been raised since onCreate().
    particles_.reserve(capacity());
    emitting_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    emit(burstCount);
}

void ParticleSystem::simulate(float dt) {
    // Written as a negation so that a not-a-number step is refused along with zero and negative
    // ones.
    if (!(dt > 0)) return;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is aged in the
            // next pass. Particle order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    cycleTime_ += dt;
    // Held to the cap, so that an endless rate owes no more than a full system.
    pending_ = std::min(pending_ + nonNegative(emissionRate) * dt, float(kParticleCap));
    // The fraction is carried over: at 10 per second and steps of 0.25 s, 2.5 are owed, 2 come out
    // and 0.5 stays, so the next step emits 3.
    const float whole = std::floor(pending_);
    pending_ -= whole;
    emit(int(whole));
    // Without a positive duration the cycle never ends: even a system that does not loop emits
    // until stopped.
    if (!(duration > 0) || cycleTime_ < duration) return;
    if (!looping) return stopEmitting();
    // Keeps the overshoot so cycles do not drift: 5.2 s into a 5 s cycle becomes 0.2. A step
    // spanning several cycles still gives one burst.
    cycleTime_ = std::fmod(cycleTime_, duration);
    emit(burstCount);
}

void ParticleSystem::emit(int count) {
    // The inner min keeps the unsigned subtraction from wrapping when maxParticles was lowered
    // below the live count: 100 allowed and 150 alive leaves 0.
    const size_t room = capacity() - std::min(capacity(), particles_.size());
    const size_t n = std::min(size_t(std::max(count, 0)), room);
    const bool world = simulationSpace == ParticleSpace::World;
    const float r = nonNegative(radius);
    for (size_t i = 0; i < n; ++i) {
        Vec3 position, direction = Vec3::forward();
        switch (shape) {
            case ParticleShape::Cone: {
                // The square root spreads points evenly over the disc's area: a draw of 0.25 lands
                // at half the radius, which encloses a quarter of the area. The same value sets
                // the tilt, so particles lean further out towards the rim.
                const float spread = std::sqrt(random01());
                const float turn = random01() * 2 * kPi;
                const float tilt = angle * kDeg2Rad * spread;
                position = Vec3{std::cos(turn), std::sin(turn), 0} * (r * spread);
                direction = {std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn),
                             std::cos(tilt)};
                break;
            }
            case ParticleShape::Sphere: {
                const Vec3 p = randomInBall();
                position = p * r;
                // Too close to the centre there is no dependable direction to normalise, so
                // forward stays.
                if (p.sqrMagnitude() > 1e-12f) direction = p.normalized();
                break;
            }
            case ParticleShape::Edge:
                position = {(random01() * 2 - 1) * r, 0, 0};
                break;
        }
        Particle p;
        p.lifetime = nonNegative(startLifetime);
        p.position = world ? object().transformPoint(position) : position;
        // Only the rotation is applied, so the object's scale does not change the speed.
        p.velocity = (world ? object().rotation() * direction : direction) * startSpeed;
        particles_.push_back(p);
    }
}

// splitmix64: small, fast and the same on every platform.
float ParticleSystem::random01() {
    uint64_t z = (random_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return float(z >> 40) / float(1 << 24);
}

Vec3 ParticleSystem::randomInBall() {
    for (;;) {
        // Draws from the cube until a point falls inside the ball, about two tries on average. The
        // braces fix the order of the three draws, which a repeatable run needs.
        const Vec3 p{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position
                                                   : object().transformPoint(p.position);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    // A zero lifetime counts as the end of life, which also avoids dividing by zero.
    const float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1;
    // With startSize 2 and endSize 0.5, a particle halfway through its life is 2 * 0.75 = 1.5
    // wide.
    return nonNegative(startSize) * lerp(1.0f, nonNegative(endSize), t);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? clamp01(p.age / p.lifetime) : 1;
    const Color tint = lerp(Color::white(), endColor, t);
    return {startColor.r * tint.r, startColor.g * tint.g, startColor.b * tint.b,
            startColor.a * tint.a};
}

}  // namespace vz
