#pragma once
// The scene's own lights (the Light components a package names) as the engine's lights, kept
// from frame to frame: one per enabled Light on an object active in the hierarchy, placed and
// aimed each frame, removed when it is no longer reached. A light whose values cannot be drawn
// is logged once and left out.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ref.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class Engine;
class Light;
class Log;

class LightMirror {
  public:
    // Renderer units per lux (directional) or candela (point and spot): a 2600 lux light shows
    // as the default key light.
    static constexpr float kUnitsPerLux = 0.001f;

    LightMirror(filament::Engine& engine, filament::Scene& scene)
        : engine_(engine), scene_(scene) {}
    LightMirror(const LightMirror&) = delete;
    LightMirror& operator=(const LightMirror&) = delete;
    ~LightMirror();

    void sync(const Engine& engine, Log& log);
    // Lights drawn by the last frame.
    size_t shown() const { return shown_; }

  private:
    struct Entry {
        Ref<Light> light;
        utils::Entity entity;
        uint64_t frame = 0;
    };

    void show(const Light& light, Log& log);
    void destroy(const Entry& entry);

    filament::Engine& engine_;
    filament::Scene& scene_;
    std::unordered_map<const Light*, Entry> entries_;
    std::unordered_set<const Light*> refused_;  // logged once, while the light lives
    std::vector<Light*> found_;
    uint64_t frame_ = 0;
    size_t shown_ = 0;
};

}  // namespace vz
