#pragma once
// The particle sprites as renderables of the scene: one per system drawn this frame, each with
// one dynamic vertex buffer (four corners a sprite, a colour per corner) refilled every frame,
// and a fixed index buffer. Buffers grow to the system's largest count and are kept from frame
// to frame; a slot no system needs leaves the scene.
#include <span>
#include <vector>

#include "render/ParticleSprites.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class GpuTextures;
class Log;

class ParticleBuffers {
  public:
    ParticleBuffers(filament::Engine& engine, GpuTextures& textures, filament::Scene& scene);
    ParticleBuffers(const ParticleBuffers&) = delete;
    ParticleBuffers& operator=(const ParticleBuffers&) = delete;
    ~ParticleBuffers();

    bool ready() const { return alpha_ && additive_; }
    void sync(std::span<const ParticleBatch> batches, Log& log);
    // Systems drawn by the last sync.
    size_t shown() const { return shown_; }

  private:
    struct Slot {
        utils::Entity entity;
        filament::VertexBuffer* vertices = nullptr;
        filament::IndexBuffer* indices = nullptr;
        size_t capacity = 0;  // sprites
        filament::MaterialInstance* alpha = nullptr;
        filament::MaterialInstance* additive = nullptr;
        bool shown = false;
    };

    void fill(Slot& slot, const ParticleBatch& batch, Log& log);
    void reserve(Slot& slot, size_t sprites);
    Slot& slot(size_t index);
    void setShown(Slot& slot, bool shown);
    void destroyBuffers(Slot& slot);

    filament::Engine& engine_;
    GpuTextures& textures_;
    filament::Scene& scene_;
    filament::Material* alpha_ = nullptr;
    filament::Material* additive_ = nullptr;
    std::vector<Slot> slots_;
    size_t shown_ = 0;
};

}  // namespace vz
