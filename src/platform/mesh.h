#pragma once
// A mesh as renderers draw it, whatever file it came from: primitives, each with its vertex
// streams, its indices and the material it is drawn with, shared by every renderer that draws
// the mesh. A source may read the values only when they are first asked for, so that a scene
// opens without touching its geometry.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/shared_values.h"

namespace vz {

// How a primitive's vertices, taken in index order, make up its shapes.
enum class PrimitiveMode : uint8_t {
    Points,
    Lines,
    LineLoop,
    LineStrip,
    Triangles,
    TriangleStrip,
    TriangleFan,
};

class Mesh : public Lifetime {
  public:
    // A primitive's material, as an index into its source's materials; kNoMaterial without.
    static constexpr int32_t kNoMaterial = -1;

    struct Primitive {
        PrimitiveMode mode = PrimitiveMode::Triangles;
        int32_t material = kNoMaterial;
        SharedValues<float> positions;   // x, y, z per vertex
        SharedValues<float> normals;     // x, y, z per vertex; empty without
        SharedValues<float> uvs;         // first texture coordinates, u, v; empty without
        SharedValues<uint32_t> indices;  // empty: the vertices in order
        // The first of its values that could not be read, and why; empty when all were read.
        std::string problem;
    };

    // The package a mesh comes from: its file, for messages, and the bytes of its files, from
    // which renderers set a limit on what they expand from the package's meshes.
    struct Origin {
        std::filesystem::path package;
        uint64_t fileBytes = 0;
    };

    virtual const std::string& name() const = 0;
    virtual Origin origin() const = 0;
    // The material of each primitive, known without reading vertex data.
    virtual std::vector<int32_t> primitiveMaterials() const = 0;
    // Read on first use; safe to call from several threads. Values that cannot be read stay
    // empty and are listed in problems().
    virtual const std::vector<Primitive>& primitives() const = 0;
    virtual const std::vector<std::string>& problems() const = 0;
};

// {"mesh": <name or index>}
template <>
struct FieldCodec<Ref<Mesh>> {
    static void decode(Ref<Mesh>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<Mesh>::decode(out, v, ctx, "mesh");
    }
};

}  // namespace vz
