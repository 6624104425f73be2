#include "render/filament/GpuMeshes.h"

#include <geometry/SurfaceOrientation.h>

#include <algorithm>
#include <memory>

#include "platform/log.h"

namespace vz {

namespace {

using filament::math::float2;
using filament::math::float3;
using filament::math::quatf;
using PrimitiveType = filament::RenderableManager::PrimitiveType;

struct Vertex {
    float3 position;
    quatf tangents;
    float2 uv;
};

// Hands a vector to Filament, which frees it once uploaded.
template <typename T>
filament::backend::BufferDescriptor handOver(std::vector<T> values) {
    auto* held = new std::vector<T>(std::move(values));
    return filament::backend::BufferDescriptor(
        held->data(), held->size() * sizeof(T),
        [](void*, size_t, void* user) { delete static_cast<std::vector<T>*>(user); }, held);
}

// Strips and fans become lists; the other modes are drawn as they are or not at all.
bool toList(PrimitiveMode mode, std::vector<uint32_t>& indices, PrimitiveType& type) {
    using M = PrimitiveMode;
    std::vector<uint32_t> list;
    switch (mode) {
        case M::Triangles:
            type = PrimitiveType::TRIANGLES;
            indices.resize(indices.size() - indices.size() % 3);
            return true;
        case M::Lines:
            type = PrimitiveType::LINES;
            indices.resize(indices.size() - indices.size() % 2);
            return true;
        case M::Points:
            type = PrimitiveType::POINTS;
            return true;
        case M::TriangleStrip:
            for (size_t i = 2; i < indices.size(); ++i)
                list.insert(list.end(),
                            {indices[i - 2 + (i % 2)], indices[i - 1 - (i % 2)], indices[i]});
            break;
        case M::TriangleFan:
            for (size_t i = 2; i < indices.size(); ++i)
                list.insert(list.end(), {indices[0], indices[i - 1], indices[i]});
            break;
        default:
            return false;
    }
    type = PrimitiveType::TRIANGLES;
    indices = std::move(list);
    return true;
}

std::vector<quatf> tangentFrames(const Mesh::Primitive& source, size_t vertexCount,
                                 const std::vector<uint32_t>& indices, PrimitiveType type) {
    std::vector<quatf> quats(vertexCount, quatf{0, 0, 0, 1});
    filament::geometry::SurfaceOrientation::Builder builder;
    builder.vertexCount(vertexCount);
    if (source.normals.size() == vertexCount * 3) {
        builder.normals(reinterpret_cast<const float3*>(source.normals.data()));
    } else if (type == PrimitiveType::TRIANGLES && !indices.empty()) {
        builder.positions(reinterpret_cast<const float3*>(source.positions.data()))
            .triangleCount(indices.size() / 3)
            .triangles(reinterpret_cast<const filament::math::uint3*>(indices.data()));
    } else {
        return quats;
    }
    std::unique_ptr<filament::geometry::SurfaceOrientation> orientation(builder.build());
    if (orientation) orientation->getQuats(quats.data(), vertexCount);
    return quats;
}

filament::Box boundsOf(const Mesh::Primitive& source) {
    float3 lo{source.positions[0], source.positions[1], source.positions[2]}, hi = lo;
    for (size_t i = 0; i + 2 < source.positions.size(); i += 3) {
        const float3 p{source.positions[i], source.positions[i + 1], source.positions[i + 2]};
        lo = min(lo, p);
        hi = max(hi, p);
    }
    return filament::Box().set(lo, hi);
}

}  // namespace

GpuMeshes::~GpuMeshes() {
    sweep();
    for (auto& [key, entry] : entries_) release(entry);
}

const GpuMeshes::Primitive* GpuMeshes::get(Mesh& mesh, size_t primitive, Log& log) {
    auto it = entries_.find(&mesh);
    if (it != entries_.end() && !it->second.mesh) {  // a dead mesh's address, reused
        retired_.push_back(std::move(it->second));
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(&mesh, build(mesh, log)).first;
    const auto& primitives = it->second.primitives;
    return primitive < primitives.size() && primitives[primitive].indices ? &primitives[primitive]
                                                                          : nullptr;
}

void GpuMeshes::sweep() {
    for (Entry& entry : retired_) release(entry);
    retired_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh) {
            ++it;
            continue;
        }
        release(it->second);
        it = entries_.erase(it);
    }
}

GpuMeshes::Entry GpuMeshes::build(Mesh& mesh, Log& log) {
    Entry entry{&mesh, {}};
    const auto& primitives = mesh.primitives();
    for (size_t p = 0; p < primitives.size(); ++p) {
        // Values that could not be read (indices past the vertices, say) leave a primitive
        // that would draw something else.
        std::string why = primitives[p].problem;
        entry.primitives.push_back(why.empty() ? upload(primitives[p], why) : Primitive{});
        if (!why.empty())
            log.error("renderer: mesh \"" + mesh.name() + "\" primitive " + std::to_string(p) +
                      ": " + why + "; not drawn");
    }
    return entry;
}

GpuMeshes::Primitive GpuMeshes::upload(const Mesh::Primitive& source, std::string& why) {
    const size_t vertexCount = source.positions.size() / 3;
    if (vertexCount == 0) return why = "no vertex positions", Primitive{};
    std::vector<uint32_t> indices(source.indices.begin(), source.indices.end());
    if (source.indices.empty())
        for (uint32_t i = 0; i < vertexCount; ++i) indices.push_back(i);
    Primitive out;
    if (!toList(source.mode, indices, out.type))
        return why = "line strips and loops are not drawn", Primitive{};
    if (indices.empty()) return why = "no complete primitive", Primitive{};

    const std::vector<quatf> quats = tangentFrames(source, vertexCount, indices, out.type);
    const bool hasUvs = source.uvs.size() == vertexCount * 2;
    std::vector<Vertex> vertices(vertexCount);
    for (size_t v = 0; v < vertexCount; ++v) {
        const float* p = source.positions.data() + v * 3;
        vertices[v] = {{p[0], p[1], p[2]},
                       quats[v],
                       hasUvs ? float2{source.uvs[v * 2], source.uvs[v * 2 + 1]} : float2{0, 0}};
    }
    using Attribute = filament::VertexBuffer::AttributeType;
    out.vertices = filament::VertexBuffer::Builder()
                       .vertexCount(uint32_t(vertexCount))
                       .bufferCount(1)
                       .attribute(filament::VertexAttribute::POSITION, 0, Attribute::FLOAT3,
                                  offsetof(Vertex, position), sizeof(Vertex))
                       .attribute(filament::VertexAttribute::TANGENTS, 0, Attribute::FLOAT4,
                                  offsetof(Vertex, tangents), sizeof(Vertex))
                       .attribute(filament::VertexAttribute::UV0, 0, Attribute::FLOAT2,
                                  offsetof(Vertex, uv), sizeof(Vertex))
                       .build(engine_);
    out.vertices->setBufferAt(engine_, 0, handOver(std::move(vertices)));
    out.indexCount = uint32_t(indices.size());
    out.indices = filament::IndexBuffer::Builder()
                      .indexCount(out.indexCount)
                      .bufferType(filament::IndexBuffer::IndexType::UINT)
                      .build(engine_);
    out.indices->setBuffer(engine_, handOver(std::move(indices)));
    out.bounds = boundsOf(source);
    return out;
}

void GpuMeshes::release(Entry& entry) {
    for (Primitive& p : entry.primitives) {
        if (p.vertices) engine_.destroy(p.vertices);
        if (p.indices) engine_.destroy(p.indices);
    }
    entry.primitives.clear();
}

}  // namespace vz
