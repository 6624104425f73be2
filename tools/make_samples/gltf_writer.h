#pragma once
// Writes a glTF 2.0 package: one .gltf with one .bin beside it. Geometry and images go into the
// binary buffer as they are added; every buffer view starts on a 4-byte boundary.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mesh_shapes.h"
#include "platform/math.h"
#include "platform/value.h"

namespace samples {

struct MaterialDesc {
    std::string name;
    vz::Color baseColor = vz::Color::white();
    float metallic = 0;
    float roughness = 0.6f;
    vz::Vec3 emissive;  // each component in [0, 1]
    bool blend = false;
    vz::Value properties;  // extras.vz.properties; null for none
};

enum class ChannelPath { Translation, Rotation, Scale };

struct AnimationChannel {
    int node = 0;
    ChannelPath path = ChannelPath::Translation;
    std::vector<float> times;   // ascending seconds
    std::vector<float> values;  // 3 floats per key (4 for rotations)
};

class GltfWriter {
  public:
    int addMaterial(const MaterialDesc& material);
    // Accessors of a shape, shared by every mesh made from it.
    int addGeometry(const MeshData& mesh);
    int addMesh(const std::string& name, int geometry, int material);
    // An image stored in the buffer, with a texture of the same name.
    int addTexture(const std::string& name, const std::string& mimeType,
                   const std::vector<uint8_t>& bytes);
    // The node's JSON object; nodes are numbered in the order they are added.
    int addNode(vz::Value::Members node);
    void addScene(const std::string& name, const std::vector<int>& roots);
    void addAnimation(const std::string& name, const std::vector<AnimationChannel>& channels);

    // Writes <dir>/<name>.gltf and <dir>/<name>.bin.
    void write(const std::filesystem::path& dir, const std::string& name) const;

  private:
    struct Geometry {
        int position, normal, uv, indices;
    };

    int addView(const void* data, size_t size, int target);
    int addFloatAccessor(const std::vector<float>& values, int width, int target, bool bounds);

    std::vector<uint8_t> bin_;
    std::vector<Geometry> geometries_;
    vz::Value::Array accessors_, views_, materials_, meshes_, images_, textures_, nodes_, scenes_,
        animations_;
};

}  // namespace samples
