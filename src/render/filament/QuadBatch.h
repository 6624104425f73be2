#pragma once
// Textured quads as renderables of one Filament scene, one per entry in the order they are
// listed (that is their blend order), with one material: the screen overlays' or the world-space
// canvases'. Renderables are kept from frame to frame and only leave the scene when not needed.
#include <array>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"
#include "render/filament/FilamentHeaders.h"
#include "render/filament/GpuTextures.h"
#include "render/filament/MaterialPackages.h"

namespace vz {

class QuadBatch {
  public:
    struct Quad {
        // Lower left, lower right, upper right, upper left: in clip space for a material in
        // the device domain, in world space for one in the object domain.
        std::array<filament::math::float3, 4> corners;
        Color color;  // as the material takes it: the caller converts to linear where needed
        const Pixels* image = nullptr;  // its first row along the upper edge; null: flat colour
    };

    QuadBatch(filament::Engine& engine, GpuTextures& textures, filament::Scene& scene,
              MaterialPackages::Kind kind, GpuTextures::Encoding encoding,
              filament::TextureSampler sampler);
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    bool ready() const { return material_ != nullptr; }
    void sync(const std::vector<Quad>& quads);
    size_t shown() const { return shown_; }

  private:
    struct Slot {
        utils::Entity entity;
        filament::VertexBuffer* vertices = nullptr;
        filament::MaterialInstance* instance = nullptr;
        bool shown = false;
    };

    void place(Slot& slot, const Quad& quad, uint16_t order);
    Slot& slot(size_t index);
    void setShown(Slot& slot, bool shown);

    filament::Engine& engine_;
    GpuTextures& textures_;
    filament::Scene& scene_;
    GpuTextures::Encoding encoding_;
    filament::TextureSampler sampler_;
    filament::Material* material_ = nullptr;
    filament::IndexBuffer* indices_ = nullptr;
    std::vector<Slot> slots_;
    size_t shown_ = 0;
};

}  // namespace vz
