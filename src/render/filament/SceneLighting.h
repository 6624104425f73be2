#pragma once
// The showroom's light on the scene view: an image-based environment (reflections and diffuse
// light, optionally shown as the sky), a directional key light from nearly overhead whose soft
// shadow lies under the vehicle, filmic tone mapping and the camera's exposure
// (docs/rendering.md, "Look").
#include <memory>
#include <string>

#include "render/filament/EnvironmentMaps.h"
#include "render/filament/FilamentHeaders.h"
#include "render/filament/LightMirror.h"

namespace filament {
class Skybox;
}  // namespace filament

namespace vz {

class Engine;
class Log;

class SceneLighting {
  public:
    // The default key light, in the renderer's units (1 lights a white surface facing it as
    // 1 / pi before tone mapping), and where it comes from: nearly overhead, so that its shadow
    // lies under the vehicle from every side.
    static constexpr float kKeyIntensity = 2.6f;
    static constexpr filament::math::float3 kKeyDirection{0.2f, -1.0f, 0.25f};
    // The default environment's strength and the camera's exposure multiplier.
    static constexpr float kEnvironmentIntensity = 1.0f;
    static constexpr float kExposure = 1.0f;

    SceneLighting(filament::Engine& engine, filament::Scene& scene, filament::View& view,
                  filament::Camera& camera);
    SceneLighting(const SceneLighting&) = delete;
    SceneLighting& operator=(const SceneLighting&) = delete;
    ~SceneLighting();

    // The package's environment and lights this frame: the first enabled Environment (none:
    // the default studio as it is) and every Light; with a light of its own the scene has no
    // default key light. A value that cannot be used is logged once and the default used.
    void sync(const Engine& engine, Log& log);
    size_t packageLights() const { return lights_.shown(); }
    bool keyLightShown() const { return keyShown_; }
    bool skyboxShown() const { return skybox_ != nullptr; }

    // What the environment adds to the ambient gain of the surfaces (SurfaceMaterials): its
    // strength, so that a darker environment dims the tint as it dims everything else.
    float ambientScale() const { return intensity_; }

  private:
    void makeEnvironment(const EnvironmentMaps::Prefiltered& maps, float intensity);
    void destroyEnvironment();
    void makeKeyLight();
    void makeLook();
    struct Settings {
        float intensity = kEnvironmentIntensity;
        float exposure = kExposure;
        bool skybox = false;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    Settings settingsOf(const Engine& engine, Log& log);
    void apply(const Settings& settings);
    void showKeyLight(bool shown);

    filament::Engine& engine_;
    filament::Scene& scene_;
    filament::View& view_;
    filament::Camera& camera_;
    filament::Texture* reflections_ = nullptr;
    filament::IndirectLight* indirect_ = nullptr;
    filament::ColorGrading* grading_ = nullptr;
    filament::Skybox* skybox_ = nullptr;
    utils::Entity key_;
    bool keyShown_ = false;
    LightMirror lights_;
    Settings applied_;
    std::string refused_;  // the last faulty environment logged, so that it is logged once
    float intensity_ = kEnvironmentIntensity;
};

}  // namespace vz
