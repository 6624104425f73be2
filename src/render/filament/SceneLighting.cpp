/*
 * Lights a Filament scene and sets how its view is exposed and tone mapped. Construction builds a
 * default state from the studio maps, a directional light and a grading object. After that, sync
 * mirrors the package's lights, decides whether the default key light is needed, and compares the
 * environment values wanted this frame with those last applied, so that unchanged values cost no
 * engine work. The image-based light and the sky share one reflection cubemap, which must outlive
 * both. Objects are detached from the scene or view before they are destroyed.
 */
#include "render/filament/SceneLighting.h"

#include <filament/Skybox.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/parse.h"

namespace vz {

namespace {

using filament::math::float3;

constexpr float kShadowFar = 20;  // metres covered by the key light's shadow map: the showroom
constexpr uint32_t kShadowMapSize = 1024;

// The cubemap's levels, uploaded as given: the engine reads them as they are, without mipmaps of
// its own.
filament::Texture* uploadReflections(filament::Engine& engine,
                                     const EnvironmentMaps::Prefiltered& maps) {
    using filament::Texture;
    Texture* texture = Texture::Builder()
                           .width(uint32_t(maps.side))
                           .height(uint32_t(maps.side))
                           .levels(uint8_t(maps.levels.size()))
                           .sampler(Texture::Sampler::SAMPLER_CUBEMAP)
                           .format(Texture::InternalFormat::RGB16F)
                           .build(engine);
    for (size_t level = 0; level < maps.levels.size(); ++level) {
        const std::vector<float>& texels = maps.levels[level];
        // The side halves per level and stops at 1: from a side of 256, level 3 is 32 texels wide
        // and one face takes 32 * 32 * 12 = 12288 bytes. A level must hold six such faces one
        // after another, since the descriptor below announces that many bytes.
        const size_t side = std::max(size_t(maps.side) >> level, size_t(1));
        const size_t faceBytes = side * side * 3 * sizeof(float);
        // The engine reads the buffer after setImage has returned, when maps may be gone. The copy
        // therefore belongs to the descriptor, whose callback frees it.
        auto* copy = new float[texels.size()];
        std::memcpy(copy, texels.data(), texels.size() * sizeof(float));
        Texture::FaceOffsets offsets(faceBytes);
        texture->setImage(
            engine, level,
            Texture::PixelBufferDescriptor(
                copy, faceBytes * 6, Texture::Format::RGB, Texture::Type::FLOAT,
                [](void* buffer, size_t, void*) { delete[] static_cast<float*>(buffer); }),
            offsets);
    }
    return texture;
}

}  // namespace

SceneLighting::SceneLighting(filament::Engine& engine, filament::Scene& scene, filament::View& view,
                             filament::Camera& camera)
    : engine_(engine), scene_(scene), view_(view), camera_(camera), lights_(engine, scene) {
    // The strength and exposure set here equal those of a default Settings, so a first sync that
    // wants nothing else finds applied_ already right. From here on indirect_ is set, which apply
    // relies on.
    makeEnvironment(EnvironmentMaps::prefilter(EnvironmentMaps::studio), kEnvironmentIntensity);
    makeKeyLight();
    makeLook();
}

SceneLighting::~SceneLighting() {
    // The sky samples reflections_, which destroyEnvironment frees, so the sky has to go first.
    if (skybox_) {
        scene_.setSkybox(nullptr);
        engine_.destroy(skybox_);
    }
    destroyEnvironment();
    scene_.remove(key_);
    // This frees the light component; the entity's id belongs to the entity manager and is given
    // back separately.
    engine_.destroy(key_);
    utils::EntityManager::get().destroy(key_);
    view_.setColorGrading(nullptr);
    engine_.destroy(grading_);
}

void SceneLighting::makeEnvironment(const EnvironmentMaps::Prefiltered& maps, float intensity) {
    destroyEnvironment();
    intensity_ = intensity;
    reflections_ = uploadReflections(engine_, maps);
    // Three bands of spherical harmonics are nine RGB coefficients, which radianceSh must hold.
    indirect_ = filament::IndirectLight::Builder()
                    .reflections(reflections_)
                    .radiance(3, maps.radianceSh.data())
                    .intensity(intensity)
                    .build(engine_);
    scene_.setIndirectLight(indirect_);
}

void SceneLighting::destroyEnvironment() {
    // The light and its cubemap are made together, so this one test covers both, and the first
    // call from makeEnvironment does nothing.
    if (!indirect_) return;
    scene_.setIndirectLight(nullptr);
    engine_.destroy(indirect_);
    engine_.destroy(reflections_);
    indirect_ = nullptr;
    reflections_ = nullptr;
}

void SceneLighting::makeKeyLight() {
    key_ = utils::EntityManager::get().create();
    filament::LightManager::ShadowOptions shadows;
    shadows.mapSize = kShadowMapSize;
    shadows.shadowFar = kShadowFar;
    // Double-sided surfaces write their own front faces into the map: enough bias that they
    // do not shadow themselves in stripes.
    shadows.constantBias = 0.01f;
    shadows.normalBias = 2;
    // Fitted to the view, not to what casts: a part that comes or goes leaves the shadows of
    // the others where they were.
    shadows.stable = true;
    filament::LightManager::Builder(filament::LightManager::Type::DIRECTIONAL)
        .color({1, 1, 1})
        .intensity(kKeyIntensity)
        .direction(normalize(kKeyDirection))
        .castShadows(true)
        .shadowOptions(shadows)
        .build(engine_, key_);
    showKeyLight(true);
}

// Filmic tone mapping keeps the bright soft boxes' highlights from clipping. Dithering stays off
// (the view's) so that snapshots repeat exactly.
void SceneLighting::makeLook() {
    camera_.setExposure(kExposure);
    grading_ = filament::ColorGrading::Builder()
                   .toneMapping(filament::ColorGrading::ToneMapping::FILMIC)
                   .build(engine_);
    view_.setColorGrading(grading_);
    view_.setShadowingEnabled(true);
    view_.setShadowType(filament::View::ShadowType::VSM);
}

void SceneLighting::showKeyLight(bool shown) {
    // keyShown_ starts false, so the call at the end of makeKeyLight does add the light; later
    // calls reach the scene on a change alone.
    if (shown == keyShown_) return;
    keyShown_ = shown;
    if (shown)
        scene_.addEntity(key_);
    else
        scene_.remove(key_);
}

void SceneLighting::sync(const Engine& engine, Log& log) {
    // The package's lights come first because their count this frame decides the key light: one
    // shown light removes it, and it returns when the count drops to 0.
    lights_.sync(engine, log);
    showKeyLight(lights_.shown() == 0);
    const Settings settings = settingsOf(engine, log);
    if (!(settings == applied_)) apply(settings);
}

// The named environment's values, each kept to what can be drawn; one line names the first
// faulty value while it stays so.
SceneLighting::Settings SceneLighting::settingsOf(const Engine& engine, Log& log) {
    Settings s;
    const Environment* named = Environment::find(engine);
    // With no environment the defaults stand. Clearing refused_ means that the same fault is
    // logged again if it comes back later.
    if (!named) return refused_.clear(), s;
    std::string why;
    if (std::isfinite(named->intensity) && named->intensity >= 0)
        s.intensity = named->intensity;
    else
        why = "intensity " + formatFloat(named->intensity) + " is not a finite number of 0 or more";
    // Unlike the intensity, an exposure of 0 is refused. If both values are faulty, both fall back
    // to their defaults but the line names the intensity.
    if (std::isfinite(named->exposure) && named->exposure > 0)
        s.exposure = named->exposure;
    else if (why.empty())
        why = "exposure " + formatFloat(named->exposure) + " is not a finite number above 0";
    s.skybox = named->skybox;
    const std::string line = why.empty() ? std::string()
                                         : "renderer: environment \"" + named->object().path() +
                                               "\": " + why + "; the default used";
    // The comparison is with the last line logged, so a fault that changes, say from -1 to -2, is
    // logged anew, while a good frame resets it.
    if (line != refused_ && !line.empty()) log.error(line);
    refused_ = line;
    return s;
}

void SceneLighting::apply(const Settings& s) {
    applied_ = s;
    intensity_ = s.intensity;
    indirect_->setIntensity(s.intensity);
    camera_.setExposure(s.exposure);
    // The sky is rebuilt on any change of settings, as its intensity is given when it is built; it
    // takes the same strength as the light it stands for.
    if (skybox_) {
        scene_.setSkybox(nullptr);
        engine_.destroy(skybox_);
        skybox_ = nullptr;
    }
    if (!s.skybox) return;
    skybox_ =
        filament::Skybox::Builder().environment(reflections_).intensity(s.intensity).build(engine_);
    scene_.setSkybox(skybox_);
}

}  // namespace vz
