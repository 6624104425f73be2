#pragma once
// Vertex and index buffers of meshes, built once per mesh primitive from the data the platform
// already read, whoever draws it. A primitive that cannot be drawn is logged once and
// stays without buffers.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mesh.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class Log;

class GpuMeshes {
  public:
    struct Primitive {
        filament::VertexBuffer* vertices = nullptr;
        filament::IndexBuffer* indices = nullptr;  // null: not drawable
        uint32_t indexCount = 0;
        filament::RenderableManager::PrimitiveType type =
            filament::RenderableManager::PrimitiveType::TRIANGLES;
        filament::Box bounds;
    };

    explicit GpuMeshes(filament::Engine& engine) : engine_(engine) {}
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;
    ~GpuMeshes();

    // Null when the primitive cannot be drawn; the reason is logged the first time.
    const Primitive* get(Mesh& mesh, size_t primitive, Log& log);
    // Frees the buffers of meshes that no longer exist; call once nothing draws them.
    void sweep();

  private:
    struct Entry {
        Ref<Mesh> mesh;
        std::vector<Primitive> primitives;
    };

    Entry build(Mesh& mesh, Log& log);
    Primitive upload(const Mesh::Primitive& source, std::string& why);
    void release(Entry& entry);

    filament::Engine& engine_;
    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<Entry> retired_;  // freed at the next sweep, once nothing draws them
};

}  // namespace vz
