#pragma once
// Vertex and index buffers of meshes, built once per mesh primitive from the data the platform
// already read, whoever draws it. A primitive that cannot be drawn is logged once and
// stays without buffers: the engine is handed only what it accepts. What is uploaded for a
// package's meshes stays within a budget set from the size of the package's files, since a
// few values shared by many primitives would otherwise expand to any size.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mesh.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class Log;

class GpuMeshes {
  public:
    // A package's budget: this many bytes per byte of its files, plus a fixed allowance. As
    // generous as the decode budget per byte, for primitives that share their vertices; a far
    // smaller allowance, since a small file's meshes expand to little unless crafted to.
    static constexpr uint64_t kBytesPerFileByte = 64;
    static constexpr uint64_t kAllowance = uint64_t(16) << 20;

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
    // Holds every package's budget to at most bytes (tests use a small one).
    void capBudget(uint64_t bytes) { cap_ = bytes; }
    // Vertex and index bytes uploaded for a package's meshes that still exist.
    uint64_t uploaded(const std::filesystem::path& package) const;
    // A primitive as error lines name it: its package, its mesh and its index.
    static std::string place(const Mesh& mesh, size_t primitive);
    // Frees the buffers of meshes that no longer exist; call once nothing draws them.
    void sweep();

  private:
    struct Entry {
        Ref<Mesh> mesh;
        std::string package;
        uint64_t bytes = 0;  // uploaded, counted against the package's budget
        std::vector<Primitive> primitives;
    };
    Entry build(Mesh& mesh, Log& log);
    // Counts what it uploads in used, which stays within budget.
    Primitive upload(const Mesh::Primitive& source, uint64_t budget, uint64_t& used,
                     std::string& why);
    void release(Entry& entry);

    filament::Engine& engine_;
    std::unordered_map<const Mesh*, Entry> entries_;
    std::unordered_map<std::string, uint64_t> uploaded_;  // by package file
    uint64_t cap_ = std::numeric_limits<uint64_t>::max();
    std::vector<Entry> retired_;  // freed at the next sweep, once nothing draws them
};

}  // namespace vz
