#include "platform/loader/package_mesh.h"

namespace vz {

Mesh::Mesh(std::shared_ptr<const PackageData> data, gltf::Index mesh)
    : data_(std::move(data)), index_(mesh) {}

std::vector<gltf::Index> Mesh::primitiveMaterials() const {
    std::vector<gltf::Index> out;
    for (const gltf::Primitive& p : source().primitives) out.push_back(p.material);
    return out;
}

const std::vector<Mesh::Primitive>& Mesh::primitives() const {
    std::call_once(once_, [this] { read(); });
    return primitives_;
}

const std::vector<std::string>& Mesh::problems() const {
    primitives();
    return problems_;
}

void Mesh::read() const {
    for (size_t p = 0; p < source().primitives.size(); ++p) primitives_.push_back(readPrimitive(p));
}

Mesh::Primitive Mesh::readPrimitive(size_t p) const {
    const gltf::Primitive& in = source().primitives[p];
    const std::string where =
        "meshes[" + std::to_string(index_) + "].primitives[" + std::to_string(p) + "]";
    Primitive out;
    out.mode = in.mode;
    out.material = in.material;
    out.positions = readAttribute(in, "POSITION", gltf::AccessorType::Vec3, where);
    const size_t vertices = out.positions.size() / 3;
    auto sameCount = [&](SharedValues<float> values, size_t per, const char* name) {
        if (values.empty() || values.size() == vertices * per) return values;
        problems_.push_back(where + ".attributes." + name + ": " +
                            std::to_string(values.size() / per) + " values for " +
                            std::to_string(vertices) + " vertices");
        return SharedValues<float>();
    };
    out.normals =
        sameCount(readAttribute(in, "NORMAL", gltf::AccessorType::Vec3, where), 3, "NORMAL");
    out.uvs = sameCount(readAttribute(in, "TEXCOORD_0", gltf::AccessorType::Vec2, where), 2,
                        "TEXCOORD_0");
    if (in.indices != gltf::kNone) {
        auto indices = data_->indices(in.indices, vertices);
        if (indices.ok())
            out.indices = std::move(indices.values);
        else
            problems_.push_back(where + ".indices: " + indices.error);
    }
    return out;
}

SharedValues<float> Mesh::readAttribute(const gltf::Primitive& primitive, const char* name,
                                        gltf::AccessorType type, const std::string& where) const {
    gltf::Index accessor = primitive.attribute(name);
    if (accessor == gltf::kNone) return {};
    const std::string at = where + ".attributes." + name;
    if (data_->document().accessors[size_t(accessor)].type != type) {
        problems_.push_back(at + ": accessor " + std::to_string(accessor) +
                            " has the wrong element type");
        return {};
    }
    auto values = data_->floats(accessor);
    if (!values.ok()) problems_.push_back(at + ": " + values.error);
    return std::move(values.values);
}

}  // namespace vz
