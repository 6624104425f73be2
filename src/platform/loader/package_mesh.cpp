/*
 * Builds a mesh's primitives from its glTF description, with vertex data taken from the shared
 * PackageData. The first call to primitives() or problems() reads all primitives at once, under a
 * once flag, and later calls return the stored lists. Unusable data does not stop the reading: the
 * attribute or index list is left empty and a problem is noted with its place in the document.
 */
#include "platform/loader/package_mesh.h"

namespace vz {

namespace {

PrimitiveMode modeOf(gltf::PrimitiveMode mode) {
    using M = gltf::PrimitiveMode;
    switch (mode) {
        case M::Points:
            return PrimitiveMode::Points;
        case M::Lines:
            return PrimitiveMode::Lines;
        case M::LineLoop:
            return PrimitiveMode::LineLoop;
        case M::LineStrip:
            return PrimitiveMode::LineStrip;
        case M::Triangles:
            return PrimitiveMode::Triangles;
        case M::TriangleStrip:
            return PrimitiveMode::TriangleStrip;
        case M::TriangleFan:
            return PrimitiveMode::TriangleFan;
    }
    // Reached only by a value that matches no case above.
    return PrimitiveMode::Triangles;
}

}  // namespace

PackageMesh::PackageMesh(std::shared_ptr<const PackageData> data, gltf::Index mesh)
    : data_(std::move(data)), index_(mesh) {}

// Uses the document alone, so asking for materials decodes no vertex data.
std::vector<int32_t> PackageMesh::primitiveMaterials() const {
    std::vector<int32_t> out;
    for (const gltf::Primitive& p : source().primitives) out.push_back(p.material);
    return out;
}

const std::vector<Mesh::Primitive>& PackageMesh::primitives() const {
    std::call_once(once_, [this] { read(); });
    return primitives_;
}

// Calls primitives() first because the problems are gathered while reading; without it the list
// could be returned still empty.
const std::vector<std::string>& PackageMesh::problems() const {
    primitives();
    return problems_;
}

// Appends to both lists, so it must run only once, through primitives().
void PackageMesh::read() const {
    for (size_t p = 0; p < source().primitives.size(); ++p) primitives_.push_back(readPrimitive(p));
}

Mesh::Primitive PackageMesh::readPrimitive(size_t p) const {
    const gltf::Primitive& in = source().primitives[p];
    const std::string where =
        "meshes[" + std::to_string(index_) + "].primitives[" + std::to_string(p) + "]";
    Primitive out;
    out.mode = modeOf(in.mode);
    out.material = in.material;
    out.positions = readAttribute(in, "POSITION", gltf::AccessorType::Vec3, where, out);
    // Positions are read first because their count is the measure for normals, uvs and indices. If
    // they are missing or unreadable the count is 0, and any other data present is reported as not
    // matching.
    const size_t vertices = out.positions.size() / 3;
    auto sameCount = [&](SharedValues<float> values, size_t per, const char* name) {
        // An empty list passes silently: the attribute is absent, has no values, or had its
        // problem noted by readAttribute. With 3 vertices, uvs need 6 floats; 8 floats are dropped
        // and reported as 4 values for 3 vertices.
        if (values.empty() || values.size() == vertices * per) return values;
        problem(out, where + ".attributes." + name + ": " + std::to_string(values.size() / per) +
                         " values for " + std::to_string(vertices) + " vertices");
        return SharedValues<float>();
    };
    out.normals =
        sameCount(readAttribute(in, "NORMAL", gltf::AccessorType::Vec3, where, out), 3, "NORMAL");
    out.uvs = sameCount(readAttribute(in, "TEXCOORD_0", gltf::AccessorType::Vec2, where, out), 2,
                        "TEXCOORD_0");
    if (in.indices != gltf::kNone) {
        auto indices = data_->indices(in.indices, vertices);
        if (indices.ok())
            out.indices = std::move(indices.values);
        else
            problem(out, where + ".indices: " + indices.error);
    }
    return out;
}

SharedValues<float> PackageMesh::readAttribute(const gltf::Primitive& primitive, const char* name,
                                               gltf::AccessorType type, const std::string& where,
                                               Primitive& out) const {
    gltf::Index accessor = primitive.attribute(name);
    if (accessor == gltf::kNone) return {};
    const std::string at = where + ".attributes." + name;
    // Tested before floats() is called, so an accessor of the wrong type is not decoded or charged
    // to the budget for this attribute.
    if (data_->document().accessors[size_t(accessor)].type != type) {
        problem(out, at + ": accessor " + std::to_string(accessor) + " has the wrong element type");
        return {};
    }
    auto values = data_->floats(accessor);
    if (!values.ok()) problem(out, at + ": " + values.error);
    return std::move(values.values);
}

void PackageMesh::problem(Primitive& primitive, std::string text) const {
    // The text is copied here before it is moved into the mesh's list below.
    if (primitive.problem.empty()) primitive.problem = text;
    problems_.push_back(std::move(text));
}

}  // namespace vz
