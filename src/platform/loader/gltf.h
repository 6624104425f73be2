#pragma once
// glTF 2.0 package documents (.gltf with its files, or .glb), read into plain structs.
// Loading never throws and never reads outside what it was given; every fault becomes a problem
// text that names where it is ("nodes[3].children[1]: index 99 out of range").
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/loader/gltf_blob.h"
#include "platform/math.h"
#include "platform/value.h"

namespace vz::gltf {

// Position in one of the document's arrays; kNone when absent. In a loaded document every index
// is kNone or in range.
using Index = int32_t;
constexpr Index kNone = -1;

enum class ComponentType : uint16_t {
    None = 0,
    Byte = 5120,
    UnsignedByte = 5121,
    Short = 5122,
    UnsignedShort = 5123,
    UnsignedInt = 5125,
    Float = 5126,
};

enum class AccessorType : uint8_t { None, Scalar, Vec2, Vec3, Vec4, Mat2, Mat3, Mat4 };

// Values per element: 1 for Scalar ... 16 for Mat4; 0 for None.
int componentCount(AccessorType type);

struct Asset {
    std::string version;
    std::string minVersion;
    std::string generator;
    std::string copyright;
};

struct Scene {
    std::string name;
    std::vector<Index> nodes;  // root nodes
};

struct Node {
    std::string name;
    std::vector<Index> children;
    Index mesh = kNone;
    Index camera = kNone;
    Index light = kNone;  // KHR_lights_punctual
    // Local transform; a matrix in the file is decomposed into these.
    Vec3 translation;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<float> weights;  // morph target weights
    // extras.vz as its JSON text, read into values only when a scene binds the node
    // (readValue in gltf_json.h); empty when absent. It points into Document::json.
    std::string_view vz;
};

struct Attribute {
    std::string name;  // "POSITION", "NORMAL", "TEXCOORD_0", ...
    Index accessor = kNone;
};

enum class PrimitiveMode : uint8_t {
    Points = 0,
    Lines = 1,
    LineLoop = 2,
    LineStrip = 3,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

struct Primitive {
    std::vector<Attribute> attributes;
    std::vector<std::vector<Attribute>> targets;  // morph targets
    Index indices = kNone;
    Index material = kNone;
    PrimitiveMode mode = PrimitiveMode::Triangles;

    // Accessor of the named attribute; kNone when the primitive has none.
    Index attribute(std::string_view name) const;
};

struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
    std::vector<float> weights;
};

struct TextureRef {
    Index texture = kNone;
    int texCoord = 0;
    float scale = 1;  // normal textures: normal scale; occlusion textures: strength
};

enum class AlphaMode : uint8_t { Opaque, Mask, Blend };

struct Material {
    std::string name;
    Color baseColorFactor = Color::white();
    float metallicFactor = 1;
    float roughnessFactor = 1;
    TextureRef baseColorTexture;
    TextureRef metallicRoughnessTexture;
    TextureRef normalTexture;
    TextureRef occlusionTexture;
    TextureRef emissiveTexture;
    Vec3 emissiveFactor;
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
    // KHR_materials_clearcoat: a clear lacquer over the surface.
    bool clearcoat = false;
    float clearcoatFactor = 0;
    float clearcoatRoughnessFactor = 0;
    Value properties;  // extras.vz.properties as written; null when absent
};

struct Texture {
    std::string name;
    Index source = kNone;  // image
    Index sampler = kNone;
};

// Images stay undecoded; fetchImage() gets their bytes when a texture is used.
struct Image {
    std::string name;
    std::string uri;  // empty when the image lives in a buffer view
    Index bufferView = kNone;
    std::string mimeType;
};

struct Sampler {
    std::string name;
    int magFilter = 0;  // 0: unset, else the GL enum (9728 nearest, 9729 linear)
    int minFilter = 0;
    int wrapS = 10497;  // repeat
    int wrapT = 10497;
};

struct Sparse {
    uint64_t count = 0;
    Index indicesBufferView = kNone;
    uint64_t indicesByteOffset = 0;
    ComponentType indicesComponentType = ComponentType::None;
    Index valuesBufferView = kNone;
    uint64_t valuesByteOffset = 0;
};

struct Accessor {
    std::string name;
    Index bufferView = kNone;  // kNone: all zeros, unless sparse says otherwise
    uint64_t byteOffset = 0;
    ComponentType componentType = ComponentType::None;
    bool normalized = false;
    uint64_t count = 0;
    AccessorType type = AccessorType::None;
    std::vector<double> min;
    std::vector<double> max;
    std::optional<Sparse> sparse;
};

struct BufferView {
    std::string name;
    Index buffer = kNone;
    uint64_t byteOffset = 0;
    uint64_t byteLength = 0;
    uint64_t byteStride = 0;  // 0: elements tightly packed
    int target = 0;
};

struct Buffer {
    std::string name;
    std::string uri;  // empty for the binary chunk of a .glb
    uint64_t byteLength = 0;
    // Where the bytes are: in memory (a data: URI, a package read into memory), or in a file
    // read when an accessor or image uses them. Null when the data is missing.
    std::shared_ptr<const Source> source;
    // The bytes present: at most byteLength, fewer when the data is missing or short.
    uint64_t present = 0;
};

enum class AnimationPath : uint8_t { None, Translation, Rotation, Scale, Weights };
enum class Interpolation : uint8_t { Linear, Step, CubicSpline };

struct AnimationChannel {
    Index sampler = kNone;  // in the animation's samplers
    Index node = kNone;
    AnimationPath path = AnimationPath::None;
};

struct AnimationSampler {
    Index input = kNone;  // accessor of key times
    Index output = kNone;
    Interpolation interpolation = Interpolation::Linear;
};

struct Animation {
    std::string name;
    std::vector<AnimationChannel> channels;
    std::vector<AnimationSampler> samplers;
};

// A camera as the file gives it. Only perspective cameras are shown; a camera the reader
// reported (orthographic, or a projection that cannot be drawn) is not usable, and its nodes
// load without it.
struct Camera {
    enum class Type : uint8_t { Perspective, Orthographic };
    std::string name;
    Type type = Type::Perspective;
    float yfov = 0;         // radians, in (0, pi)
    float aspectRatio = 0;  // 0: from the viewport
    float znear = 0;        // above 0
    float zfar = 0;         // above znear; 0: infinite
    bool usable = false;
};

// A light of the KHR_lights_punctual extension. A light whose type was missing or unknown is
// left with type Invalid (reported) and makes no light.
struct PunctualLight {
    enum class Type : uint8_t { Invalid, Directional, Point, Spot };
    std::string name;
    Type type = Type::Invalid;
    std::array<float, 3> color{1, 1, 1};  // linear
    float intensity = 1;                  // lux (directional) or candela
    float range = 0;                      // 0: none
    float innerConeAngle = 0;             // radians
    float outerConeAngle = 0.7853982f;
};

inline constexpr std::string_view kLightsExtension = "KHR_lights_punctual";
inline constexpr std::string_view kClearcoatExtension = "KHR_materials_clearcoat";

struct Document {
    Asset asset;
    Index scene = kNone;  // default scene
    std::vector<Scene> scenes;
    std::vector<Node> nodes;
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<Image> images;
    std::vector<Sampler> samplers;
    std::vector<Accessor> accessors;
    std::vector<BufferView> bufferViews;
    std::vector<Buffer> buffers;
    std::vector<Animation> animations;
    std::vector<Camera> cameras;
    std::vector<PunctualLight> lights;  // KHR_lights_punctual
    std::filesystem::path folder;       // the package's folder; file URIs resolve only inside it
    std::shared_ptr<const Blob> json;   // the file the nodes' vz texts point into
};

struct Result {
    // Absent when the file is no usable glTF at all. When present, the structural faults listed
    // in problems have been cleared (bad indices are kNone, a node has at most one parent and the
    // hierarchy has no cycles); accessors whose data is out of bounds fail when read.
    std::optional<Document> document;
    std::vector<std::string> problems;

    bool ok() const { return document && problems.empty(); }
};

Result load(const std::filesystem::path& path);
// A package held in memory (a slice of a larger file), named name in its problems. It has no
// folder: every file URI in it is refused.
Result load(std::shared_ptr<const Blob> file, const std::filesystem::path& name);

template <typename T>
struct Values {
    std::vector<T> values;
    std::string error;  // empty on success, else why nothing was read

    bool ok() const { return error.empty(); }
};

// All values of an accessor, element after element (matrices column by column), count x
// componentCount(type) floats. Normalized integers map to [0, 1] or [-1, 1]; sparse values are
// substituted. Float data holding NaN or infinity is an error naming the first such element.
Values<float> readFloats(const Document& doc, Index accessor);
// Vertex indices of a scalar unsigned accessor; every index must be below vertexCount.
Values<uint32_t> readIndices(const Document& doc, Index accessor, uint64_t vertexCount);

// The encoded bytes of an image (from its buffer view, data: URI or file in the package folder).
Bytes fetchImage(const Document& doc, Index image);

}  // namespace vz::gltf
