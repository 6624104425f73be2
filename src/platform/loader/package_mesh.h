#pragma once
// A package's mesh: shared by every renderer that draws it. Vertex data is read from the
// package's buffers on first use, so a scene opens without touching its geometry; primitives
// naming the same accessor share its values.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/loader/gltf.h"
#include "platform/loader/package_data.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/shared_values.h"

namespace vz {

class Mesh : public Lifetime {
  public:
    struct Primitive {
        gltf::PrimitiveMode mode = gltf::PrimitiveMode::Triangles;
        gltf::Index material = gltf::kNone;  // in the package's materials
        SharedValues<float> positions;       // x, y, z per vertex
        SharedValues<float> normals;         // x, y, z per vertex; empty without
        SharedValues<float> uvs;             // first texture coordinates, u, v; empty without
        SharedValues<uint32_t> indices;      // empty: the vertices in order
    };

    Mesh(std::shared_ptr<const PackageData> data, gltf::Index mesh);

    const std::string& name() const { return source().name; }
    // The material index of each primitive, known without reading vertex data.
    std::vector<gltf::Index> primitiveMaterials() const;
    // Read on first use. Data that cannot be read stays empty and is listed in problems().
    const std::vector<Primitive>& primitives() const;
    const std::vector<std::string>& problems() const;

  private:
    const gltf::Mesh& source() const { return data_->document().meshes[size_t(index_)]; }
    void read() const;
    Primitive readPrimitive(size_t p) const;
    SharedValues<float> readAttribute(const gltf::Primitive& primitive, const char* name,
                                      gltf::AccessorType type, const std::string& where) const;

    std::shared_ptr<const PackageData> data_;
    gltf::Index index_;
    mutable std::once_flag once_;
    mutable std::vector<Primitive> primitives_;
    mutable std::vector<std::string> problems_;
};

// {"mesh": <name or index>}
template <>
struct FieldCodec<Ref<Mesh>> {
    static void decode(Ref<Mesh>& out, const Value& v, FieldContext& ctx) {
        AssetFieldCodec<Mesh>::decode(out, v, ctx, "mesh");
    }
};

}  // namespace vz
