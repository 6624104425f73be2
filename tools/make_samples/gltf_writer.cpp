/*
 * Gathers the pieces of a glTF 2.0 asset in memory and writes them out in one go at the end. The
 * add methods append JSON objects to one list per kind, and the indices they return are what later
 * calls use to refer back, so a geometry has to exist before a mesh can name it. Vertices,
 * indices, images and animation keys all end up in one growing byte buffer, reached through buffer
 * views. The final write sets the lists under their glTF keys and leaves the collected state
 * unchanged.
 */
#include "gltf_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "json_text.h"

namespace samples {
namespace {

// glTF takes its codes for buffer targets and component types from OpenGL.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;

// Widths run from 1 to 4; whatever is not 1, 2 or 3 is treated as 4.
const char* typeOfWidth(int width) {
    switch (width) {
        case 1:
            return "SCALAR";
        case 2:
            return "VEC2";
        case 3:
            return "VEC3";
        default:
            return "VEC4";
    }
}

const char* pathName(ChannelPath path) {
    switch (path) {
        case ChannelPath::Translation:
            return "translation";
        case ChannelPath::Rotation:
            return "rotation";
        case ChannelPath::Scale:
            return "scale";
    }
    // Reached only by a value outside the enum, since the switch covers all its paths.
    return "";
}

// Reads count adjacent floats, so a caller passing the first member of a colour or vector relies
// on the members lying next to each other in order.
vz::Value numbers(const float* values, int count) {
    vz::Value::Array a;
    for (int i = 0; i < count; ++i) a.emplace_back(values[i]);
    return a;
}

template <typename T>
std::vector<float> flatten(const std::vector<T>& points, int width) {
    // T must hold its components as adjacent floats beginning with x, at least width of them. Two
    // points of width 3 become x y z x y z.
    std::vector<float> out;
    for (const T& p : points)
        for (int i = 0; i < width; ++i) out.push_back((&p.x)[i]);
    return out;
}

void writeFile(const std::filesystem::path& path, const void* data, size_t size) {
    // Binary mode keeps the line ends as given on every platform, so the text comes out the same
    // everywhere.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A failed open also leaves the stream in a failed state, so this one check catches it too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The glTF schema does not allow empty top-level arrays, so a list without items must be left out
// altogether.
void addIfAny(vz::Value::Members& root, const char* key, const vz::Value::Array& items) {
    if (!items.empty()) root.emplace_back(key, items);
}

}  // namespace

int GltfWriter::addView(const void* data, size_t size, int target) {
    // Rounds the buffer up to a multiple of 4 with zero bytes before the offset is taken: 10 bytes
    // become 12, and 12 stay 12. Float accessors need this alignment, and a view of odd length may
    // have come before.
    bin_.resize((bin_.size() + 3) / 4 * 4);
    vz::Value::Members view{{"buffer", 0},
                            {"byteOffset", static_cast<double>(bin_.size())},
                            {"byteLength", static_cast<double>(size)}};
    // Zero means no target, as for images and animation keys, which are neither vertex nor index
    // data.
    if (target) view.emplace_back("target", target);
    const auto* bytes = static_cast<const uint8_t*>(data);
    bin_.insert(bin_.end(), bytes, bytes + size);
    views_.emplace_back(std::move(view));
    return static_cast<int>(views_.size() - 1);
}

// The count is in elements, not floats: 24 values of width 3 make 8. With bounds set, values must
// hold at least one whole element, because the bounds start from the first.
int GltfWriter::addFloatAccessor(const std::vector<float>& values, int width, int target,
                                 bool bounds) {
    const int view = addView(values.data(), values.size() * sizeof(float), target);
    const size_t count = values.size() / static_cast<size_t>(width);
    vz::Value::Members accessor{{"bufferView", view},
                                {"componentType", kFloat},
                                {"count", static_cast<double>(count)},
                                {"type", typeOfWidth(width)}};
    if (bounds) {
        std::vector<float> low(values.begin(), values.begin() + width);
        std::vector<float> high = low;
        for (size_t i = 0; i < values.size(); ++i) {
            // The remainder picks the component: with width 3, value 7 is the y of the third
            // element and moves only the bounds of y.
            const size_t c = i % static_cast<size_t>(width);
            low[c] = std::min(low[c], values[i]);
            high[c] = std::max(high[c], values[i]);
        }
        accessor.emplace_back("min", numbers(low.data(), width));
        accessor.emplace_back("max", numbers(high.data(), width));
    }
    accessors_.emplace_back(std::move(accessor));
    return static_cast<int>(accessors_.size() - 1);
}

int GltfWriter::addMaterial(const MaterialDesc& m) {
    vz::Value::Members pbr{{"baseColorFactor", numbers(&m.baseColor.r, 4)},
                           {"metallicFactor", m.metallic},
                           {"roughnessFactor", m.roughness}};
    vz::Value::Members material{{"name", m.name}, {"pbrMetallicRoughness", std::move(pbr)}};
    // Black is the glTF default for the emissive factor, so leaving it out changes nothing.
    if (!(m.emissive == vz::Vec3::zero()))
        material.emplace_back("emissiveFactor", numbers(&m.emissive.x, 3));
    // Without this key glTF treats the material as opaque and ignores the alpha of the base
    // colour.
    if (m.blend) material.emplace_back("alphaMode", "BLEND");
    if (!m.properties.isNull())
        material.emplace_back(
            "extras", vz::Value::Members{{"vz", vz::Value::Members{{"properties", m.properties}}}});
    materials_.emplace_back(std::move(material));
    return static_cast<int>(materials_.size() - 1);
}

// The result indexes geometries_, the writer's own table, and not a list in the glTF file. It is
// meant for addMesh, which turns it into accessor indices.
int GltfWriter::addGeometry(const MeshData& mesh) {
    Geometry g{};
    // glTF requires min and max on positions; normals and texture coordinates do without.
    g.position = addFloatAccessor(flatten(mesh.positions, 3), 3, kArrayBuffer, true);
    g.normal = addFloatAccessor(flatten(mesh.normals, 3), 3, kArrayBuffer, false);
    g.uv = addFloatAccessor(flatten(mesh.uvs, 2), 2, kArrayBuffer, false);
    const int view =
        addView(mesh.indices.data(), mesh.indices.size() * sizeof(uint16_t), kElementArrayBuffer);
    accessors_.emplace_back(vz::Value::Members{{"bufferView", view},
                                               {"componentType", kUnsignedShort},
                                               {"count", static_cast<double>(mesh.indices.size())},
                                               {"type", "SCALAR"}});
    g.indices = static_cast<int>(accessors_.size() - 1);
    geometries_.push_back(g);
    return static_cast<int>(geometries_.size() - 1);
}

int GltfWriter::addMesh(const std::string& name, int geometry, int material) {
    // Throws std::out_of_range for an index that addGeometry has not handed out. The material
    // index goes into the JSON as given.
    const Geometry& g = geometries_.at(static_cast<size_t>(geometry));
    vz::Value::Members primitive{
        {"attributes",
         vz::Value::Members{{"POSITION", g.position}, {"NORMAL", g.normal}, {"TEXCOORD_0", g.uv}}},
        {"indices", g.indices},
        {"material", material}};
    meshes_.emplace_back(
        vz::Value::Members{{"name", name}, {"primitives", vz::Value::Array{std::move(primitive)}}});
    return static_cast<int>(meshes_.size() - 1);
}

int GltfWriter::addTexture(const std::string& name, const std::string& mimeType,
                           const std::vector<uint8_t>& bytes) {
    const int view = addView(bytes.data(), bytes.size(), 0);
    images_.emplace_back(
        vz::Value::Members{{"name", name}, {"bufferView", view}, {"mimeType", mimeType}});
    // The source is the image appended just above. Sampler 0 is the single one that write adds as
    // soon as there is a texture.
    textures_.emplace_back(vz::Value::Members{
        {"name", name}, {"sampler", 0}, {"source", static_cast<double>(images_.size() - 1)}});
    return static_cast<int>(textures_.size() - 1);
}

int GltfWriter::addNode(vz::Value::Members node) {
    nodes_.emplace_back(std::move(node));
    return static_cast<int>(nodes_.size() - 1);
}

void GltfWriter::addScene(const std::string& name, const std::vector<int>& roots) {
    vz::Value::Array nodes(roots.begin(), roots.end());
    scenes_.emplace_back(vz::Value::Members{{"name", name}, {"nodes", std::move(nodes)}});
}

void GltfWriter::addAnimation(const std::string& name,
                              const std::vector<AnimationChannel>& channels) {
    vz::Value::Array samplers, targets;
    for (const AnimationChannel& c : channels) {
        // Rotations are quaternions with four components; translation and scale have three.
        const int width = c.path == ChannelPath::Rotation ? 4 : 3;
        // Linear interpolation needs one output element per key: 5 rotation keys need exactly 20
        // values.
        if (c.values.size() != c.times.size() * static_cast<size_t>(width))
            throw std::logic_error("animation " + name + ": keys and values differ in number");
        // glTF requires min and max on the key times, so a channel must have at least one key.
        const int input = addFloatAccessor(c.times, 1, 0, true);
        const int output = addFloatAccessor(c.values, width, 0, false);
        // The sampler index is read before this channel's sampler is appended, so it already is
        // the right one. Swapping the two appends would make it one too high.
        targets.emplace_back(vz::Value::Members{
            {"sampler", static_cast<double>(samplers.size())},
            {"target", vz::Value::Members{{"node", c.node}, {"path", pathName(c.path)}}}});
        samplers.emplace_back(
            vz::Value::Members{{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
    }
    animations_.emplace_back(vz::Value::Members{
        {"name", name}, {"channels", std::move(targets)}, {"samplers", std::move(samplers)}});
}

void GltfWriter::write(const std::filesystem::path& dir, const std::string& name) const {
    // Pads a copy, so the method can stay const and the stated byteLength matches the size of the
    // .bin file.
    std::vector<uint8_t> bin = bin_;
    bin.resize((bin.size() + 3) / 4 * 4);
    const std::string binName = name + ".bin";

    // The default scene is index 0, the one added first.
    vz::Value::Members root{
        {"asset",
         vz::Value::Members{{"version", "2.0"},
                            {"generator", "make_samples (vehicle viewer sample packages)"}}},
        {"scene", 0}};
    addIfAny(root, "scenes", scenes_);
    addIfAny(root, "nodes", nodes_);
    addIfAny(root, "meshes", meshes_);
    addIfAny(root, "materials", materials_);
    addIfAny(root, "textures", textures_);
    addIfAny(root, "images", images_);
    if (!textures_.empty())
        root.emplace_back("samplers", vz::Value::Array{vz::Value::Members{{"magFilter", 9729},
                                                                          {"minFilter", 9729}}});
    addIfAny(root, "animations", animations_);
    addIfAny(root, "accessors", accessors_);
    addIfAny(root, "bufferViews", views_);
    // The uri is a bare file name, so the .bin must stay in the same directory as the .gltf.
    root.emplace_back("buffers",
                      vz::Value::Array{vz::Value::Members{
                          {"uri", binName}, {"byteLength", static_cast<double>(bin.size())}}});

    const std::string text = jsonText(vz::Value(std::move(root)));
    writeFile(dir / (name + ".gltf"), text.data(), text.size());
    writeFile(dir / binName, bin.data(), bin.size());
}

}  // namespace samples
