/*
 * Walks the active objects of every open scene and turns each enabled particle system that has
 * particles into a batch of quads. build() takes the screen axes from the camera once, and add()
 * fills one batch per system while keeping the running sprite total. Batches past used_ are left
 * over from busier frames and keep their storage for reuse. softDot() stands apart: a picture made
 * once, on first use.
 */
#include "render/ParticleSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace vz {

namespace {

// Depth first, parents before children, only through objects active in the hierarchy.
template <typename F>
void forEachActive(const Object& object, F& fn) {
    if (!object.activeSelf()) return;
    fn(object);
    for (const Object* child : object.children()) forEachActive(*child, fn);
}

// Values a scene or a runaway motion can produce that no graphics engine should be handed.
bool finite(const ParticleSprite& s) {
    for (const Vec3& c : s.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
    return std::isfinite(s.color.r) && std::isfinite(s.color.g) && std::isfinite(s.color.b) &&
           std::isfinite(s.color.a);
}

}  // namespace

std::span<const ParticleBatch> ParticleSprites::build(Engine& engine, const Camera& camera) {
    used_ = 0;
    sprites_ = 0;
    // The screen's right is the camera's -X.
    const Vec3 right = -camera.object().right();
    const Vec3 up = camera.object().up();
    auto visit = [&](const Object& o) {
        for (const auto& c : o.components())
            if (auto* system = dynamic_cast<const ParticleSystem*>(c.get());
                system && system->enabled() && system->particleCount() > 0)
                add(engine, *system, right, up);
    };
    for (const auto& scene : engine.scenes())
        for (const Object* root : scene->roots()) forEachActive(*root, visit);
    // Taken only after the walk, since add() may grow batches_ and move its storage.
    return {batches_.data(), used_};
}

void ParticleSprites::add(Engine& engine, const ParticleSystem& system, Vec3 right, Vec3 up) {
    if (used_ == batches_.size()) batches_.emplace_back();
    ParticleBatch& batch = batches_[used_++];
    batch.system = &system;
    batch.blend = system.blendMode;
    batch.texture = system.texture.get();
    batch.sprites.clear();
    // Cannot wrap below zero, because each system adds at most room sprites. With 99990 built, a
    // system of 25 particles gets its first 10, and later systems get batches with no sprites.
    const size_t room = kSpriteBudget - sprites_;
    const auto& particles = system.particles();
    if (particles.size() > room &&
        overBudget_.insert(std::weak_ptr<detail::Life>(system.lifeToken())).second)
        engine.log().error("renderer: particle system \"" + system.object().path() + "\": " +
                           std::to_string(particles.size()) + " sprites would pass the frame's " +
                           std::to_string(kSpriteBudget) + " sprite budget; drawn in part");
    const size_t n = std::min(particles.size(), room);
    for (size_t i = 0; i < n; ++i) {
        const ParticleSystem::Particle& p = particles[i];
        const Vec3 centre = system.worldPosition(p);
        const float half = system.sizeOf(p) / 2;
        const Vec3 r = right * half, u = up * half;
        ParticleSprite sprite{{centre - r - u, centre + r - u, centre + r + u, centre - r + u},
                              system.colorOf(p)};
        // A rejected particle does not count towards the frame's total, but no later particle of a
        // truncated system takes its place.
        if (finite(sprite)) batch.sprites.push_back(sprite);
    }
    sprites_ += batch.sprites.size();
}

const Pixels& ParticleSprites::softDot() {
    static const Pixels dot = [] {
        constexpr int kSide = 32;
        std::shared_ptr<uint8_t[]> rgba(new uint8_t[kSide * kSide * 4]);
        const float middle = (kSide - 1) / 2.0f;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Distance from the centre in units of 16 pixels, the half side. The four central
                // pixels have d of about 0.044, giving alpha (1 - 0.044)² * 255, about 233; the
                // corners have d above 1 and get 0.
                const float d = std::hypot(x - middle, y - middle) / (middle + 0.5f);
                const float a = d < 1 ? (1 - d) * (1 - d) : 0;
                uint8_t* px = rgba.get() + (y * kSide + x) * 4;
                px[0] = px[1] = px[2] = 255;
                px[3] = static_cast<uint8_t>(std::lround(a * 255));
            }
        Pixels p;
        p.width = p.height = kSide;
        p.data = std::move(rgba);
        return p;
    }();
    return dot;
}

}  // namespace vz
