#pragma once
// The platform scene as Filament renderables: one per mesh primitive of every mesh renderer on an
// object active in the hierarchy, with this frame's world transform and materials. Renderers
// not reached this frame leave the scene; destroyed ones free their renderables.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/mesh_renderer.h"
#include "render/filament/FilamentHeaders.h"

namespace vz {

class Engine;
class GpuMeshes;
class Log;
class SurfaceMaterials;

class SceneMirror {
  public:
    SceneMirror(filament::Engine& engine, filament::Scene& scene, GpuMeshes& meshes,
                SurfaceMaterials& materials)
        : engine_(engine), scene_(scene), meshes_(meshes), materials_(materials) {}
    SceneMirror(const SceneMirror&) = delete;
    SceneMirror& operator=(const SceneMirror&) = delete;
    ~SceneMirror();

    void sync(const Engine& engine, Log& log);
    // Renderables in the Filament scene after the last sync.
    size_t drawn() const { return drawn_; }

  private:
    struct Part {
        utils::Entity entity;
        bool shown = false;
        bool refused = false;  // by the engine: not tried again
    };
    struct Entry {
        Ref<const MeshRenderer> renderer;
        Ref<Mesh> mesh;  // what the parts were built from
        std::vector<Part> parts;
        uint64_t frame = 0;
    };

    void visit(const Object& object, const filament::math::mat4f& parent, Log& log);
    void show(const MeshRenderer& renderer, const filament::math::mat4f& world, Log& log);
    void showPart(Entry& entry, size_t index, Mesh& mesh, Material* material,
                  const filament::math::mat4f& world, Log& log);
    void setShown(Part& part, bool shown);
    void destroyParts(Entry& entry);

    filament::Engine& engine_;
    filament::Scene& scene_;
    GpuMeshes& meshes_;
    SurfaceMaterials& materials_;
    std::unordered_map<const MeshRenderer*, Entry> entries_;
    uint64_t frame_ = 0;
    size_t drawn_ = 0;
};

}  // namespace vz
