#pragma once
// A Filament material instance per platform material, its named properties mapped to the lit
// shading model every frame the material is drawn (docs/rendering.md, "Material properties").
#include <unordered_map>
#include <vector>

#include "platform/material.h"
#include "render/filament/FilamentHeaders.h"
#include "render/filament/GpuTextures.h"

namespace vz {

class Log;

class SurfaceMaterials {
  public:
    SurfaceMaterials(filament::Engine& engine, GpuTextures& textures);
    SurfaceMaterials(const SurfaceMaterials&) = delete;
    SurfaceMaterials& operator=(const SurfaceMaterials&) = delete;
    ~SurfaceMaterials();

    // Platform colours are sRGB; shading takes linear values.
    static filament::math::float3 linear(Color c);

    // Whether the engine accepted the embedded materials.
    bool ready() const { return opaque_ && transparent_; }
    // The instance that draws material this frame (null material: the default look); null when
    // the material cannot be drawn, which the texture cache has logged.
    filament::MaterialInstance* get(Material* material, uint64_t frame, Log& log);
    // The environment's strength, by which the ambient tints are scaled from the next frame on.
    void setAmbientScale(float scale) { ambientScale_ = scale; }
    // Frees the instances of materials that no longer exist; call once nothing draws them.
    void sweep();

  private:
    struct Entry {
        Ref<Material> material;
        filament::MaterialInstance* instance = nullptr;
        bool transparent = false;
        bool drawable = true;
        uint64_t frame = 0;  // the frame its properties were last applied
    };

    bool apply(Entry& entry, const Material& material, Log& log);
    void retire(filament::MaterialInstance* instance);

    filament::Engine& engine_;
    GpuTextures& textures_;
    filament::Material* opaque_ = nullptr;
    filament::Material* transparent_ = nullptr;
    filament::MaterialInstance* default_ = nullptr;
    std::unordered_map<const Material*, Entry> entries_;
    std::vector<filament::MaterialInstance*> retired_;  // freed at the next sweep
    float ambientScale_ = 1;
};

}  // namespace vz
