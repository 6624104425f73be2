#pragma once
// A sample scene package under construction: its materials, shared meshes, sprites, scenes and
// animation clips, written out as one glTF file with its buffer.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gltf_writer.h"
#include "mesh_shapes.h"
#include "scene_node.h"

namespace samples {

struct ClipChannel {
    const SceneNode* node = nullptr;
    ChannelPath path = ChannelPath::Translation;
    std::vector<float> times;
    std::vector<float> values;
};

class Package {
  public:
    explicit Package(std::string fileName) : fileName_(std::move(fileName)) {}

    void addMaterial(const MaterialDesc& material);
    bool hasMaterial(const std::string& name) const { return materials_.count(name) > 0; }
    // Meshes of one shape and material are made once and shared; the first name sticks.
    int box(const std::string& meshName, const std::string& material, vz::Vec3 size,
            vz::Vec3 center = {});
    int cylinder(const std::string& meshName, const std::string& material, float radius,
                 float length, Axis axis, vz::Vec3 center = {});
    // An RGB image, referenced as {"sprite": name} or {"texture": name}.
    void addSprite(const std::string& name, uint32_t width, uint32_t height,
                   const std::vector<uint8_t>& rgb);
    SceneGraph& addScene(std::string name);
    // A clip names its nodes by path from the scene root, so it poses that path in any scene
    // that plays it: adding the same clip again (same name, paths and keys) keeps the first.
    void addClip(const std::string& name, std::vector<ClipChannel> channels);

    const std::string& fileName() const { return fileName_; }
    const std::vector<std::unique_ptr<SceneGraph>>& scenes() const { return scenes_; }
    // Names in the order they were added.
    const std::vector<std::string>& materialNames() const { return materialOrder_; }
    std::vector<std::string> clipNames() const;

    // Checks names and references, then writes <dir>/<fileName>.gltf and .bin. Call once.
    void write(const std::filesystem::path& dir);

  private:
    int mesh(const std::string& shapeKey, const std::string& meshName, const std::string& material,
             const MeshData& shape);
    void checkReferences(const SceneGraph& scene, const vz::Value& value,
                         const std::set<std::string>& paths, const std::string& where) const;

    std::string fileName_;
    GltfWriter writer_;
    std::map<std::string, int> materials_;
    std::vector<std::string> materialOrder_;
    std::map<std::string, int> geometries_;
    std::map<std::string, int> meshes_;
    std::set<std::string> sprites_;
    std::set<std::string> clipNames_;
    std::vector<std::pair<std::string, std::vector<ClipChannel>>> clips_;
    std::vector<std::unique_ptr<SceneGraph>> scenes_;
};

}  // namespace samples
