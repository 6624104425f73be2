/*
 * Turns the platform's mesh data into Filament vertex and index buffers and keeps them per mesh
 * address. On the first request for a mesh, get builds all its primitives at once: each goes
 * through a mode check, a budget check, an index check and a bounds check before it is expanded
 * into a plain list and uploaded. Later requests are answered from the stored entry, refusals
 * included. Byte counts per package link the two ends: upload raises them and release lowers them.
 * Buffers of dead meshes stay until sweep runs or the object is destroyed.
 */
#include "render/filament/GpuMeshes.h"

#include <geometry/SurfaceOrientation.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "platform/log.h"

namespace vz {

namespace {

using filament::math::float2;
using filament::math::float3;
using filament::math::quatf;
using PrimitiveType = filament::RenderableManager::PrimitiveType;

// One interleaved vertex as the GPU reads it. The attribute offsets and stride in upload come from
// this struct, so a field added here also needs an attribute there.
struct Vertex {
    float3 position;
    quatf tangents;
    float2 uv;
};

// Hands a vector to Filament, which frees it once uploaded.
template <typename T>
filament::backend::BufferDescriptor handOver(std::vector<T> values) {
    // The vector moves to the heap because Filament reads the memory after this call returns. The
    // descriptor points into the held vector, and the callback gets that vector as its user
    // pointer to delete it.
    auto* held = new std::vector<T>(std::move(values));
    return filament::backend::BufferDescriptor(
        held->data(), held->size() * sizeof(T),
        [](void*, size_t, void* user) { delete static_cast<std::vector<T>*>(user); }, held);
}

struct ListShape {
    PrimitiveType type;
    size_t length;  // list indices
};

// Strips and fans become lists of n indices' triangles; the other modes are drawn as they are
// or not at all.
std::optional<ListShape> listShape(PrimitiveMode mode, size_t n) {
    using M = PrimitiveMode;
    // Incomplete trailing primitives are cut off: 8 triangle indices give a length of 6. A strip
    // or fan of 5 indices gives 3 * (5 - 2) = 9, and one with fewer than 3 gives 0, which upload
    // refuses.
    switch (mode) {
        case M::Triangles:
            return ListShape{PrimitiveType::TRIANGLES, n - n % 3};
        case M::Lines:
            return ListShape{PrimitiveType::LINES, n - n % 2};
        case M::Points:
            return ListShape{PrimitiveType::POINTS, n};
        case M::TriangleStrip:
        case M::TriangleFan:
            return ListShape{PrimitiveType::TRIANGLES, n < 3 ? 0 : 3 * (n - 2)};
        default:
            return std::nullopt;
    }
}

// The list of a shape from the primitive's indices, or from its vertices in order without any.
std::vector<uint32_t> toList(const Mesh::Primitive& source, size_t n, const ListShape& shape) {
    auto at = [&](size_t i) { return source.indices.empty() ? uint32_t(i) : source.indices[i]; };
    // Every second strip triangle swaps its first two corners so that all keep the same winding: i
    // = 2 gives 0, 1, 2 and i = 3 gives 2, 1, 3. The result has exactly shape.length entries, the
    // number upload charged to the budget.
    std::vector<uint32_t> list;
    list.reserve(shape.length);
    if (source.mode == PrimitiveMode::TriangleStrip)
        for (size_t i = 2; i < n; ++i)
            list.insert(list.end(), {at(i - 2 + (i % 2)), at(i - 1 - (i % 2)), at(i)});
    else if (source.mode == PrimitiveMode::TriangleFan)
        for (size_t i = 2; i < n; ++i) list.insert(list.end(), {at(0), at(i - 1), at(i)});
    else
        for (size_t i = 0; i < shape.length; ++i) list.push_back(at(i));
    return list;
}

std::vector<quatf> tangentFrames(const Mesh::Primitive& source, size_t vertexCount,
                                 const std::vector<uint32_t>& indices, PrimitiveType type) {
    // Identity rotations are the fallback, kept for lines and points without normals and when the
    // builder yields nothing.
    std::vector<quatf> quats(vertexCount, quatf{0, 0, 0, 1});
    filament::geometry::SurfaceOrientation::Builder builder;
    builder.vertexCount(vertexCount);
    // Normals are used only when there is one for each vertex; otherwise triangles get theirs from
    // the positions. That path looks positions up by index, so the indices must already have
    // passed indexProblem.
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

// The box around the vertices; why not when the engine could not cull by it (a position that is
// not a number or infinite, or every vertex at one point).
filament::Box boundsOf(const Mesh::Primitive& source, size_t vertexCount, std::string& why) {
    // The first vertex seeds both corners before the loop, so vertexCount must be at least 1;
    // upload turns away empty primitives earlier.
    const float* p = source.positions.data();
    float3 lo{p[0], p[1], p[2]}, hi = lo;
    for (size_t v = 0; v < vertexCount; ++v, p += 3) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            why = "vertex " + std::to_string(v) + " has a position that is not finite";
            return {};
        }
        lo = min(lo, float3{p[0], p[1], p[2]});
        hi = max(hi, float3{p[0], p[1], p[2]});
    }
    const filament::Box box = filament::Box().set(lo, hi);
    if (box.isEmpty()) why = "all vertices at one point";
    return box;
}

// Why the indices would reach past the vertices; empty when they do not.
std::string indexProblem(const Mesh::Primitive& source, size_t vertexCount) {
    // Without indices max_element returns end, and vertices taken in order cannot reach too far.
    // With indices 0, 1, 7 and 4 vertices, the message names index 7 at 2.
    const auto largest = std::max_element(source.indices.begin(), source.indices.end());
    if (largest == source.indices.end() || *largest < vertexCount) return {};
    return "index " + std::to_string(*largest) + " at " +
           std::to_string(largest - source.indices.begin()) + " is not below the vertex count " +
           std::to_string(vertexCount);
}

uint64_t budgetFor(uint64_t fileBytes) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    // Dividing first keeps the product and sum from wrapping round to a small budget; sizes too
    // large saturate instead. A file of 1 MiB gets 64 + 16 = 80 MiB.
    if (fileBytes > (kMax - GpuMeshes::kAllowance) / GpuMeshes::kBytesPerFileByte) return kMax;
    return fileBytes * GpuMeshes::kBytesPerFileByte + GpuMeshes::kAllowance;
}

}  // namespace

// Releasing calls into the engine, so the engine must outlive this object.
GpuMeshes::~GpuMeshes() {
    sweep();
    for (auto& [key, entry] : entries_) release(entry);
}

const GpuMeshes::Primitive* GpuMeshes::get(Mesh& mesh, size_t primitive, Log& log) {
    auto it = entries_.find(&mesh);
    if (it != entries_.end() && !it->second.mesh) {  // a dead mesh's address, reused
        // The old entry's buffers may still be in use by renderables, so they are set aside for
        // the next sweep rather than destroyed here. Until then their bytes still count against
        // the package.
        retired_.push_back(std::move(it->second));
        entries_.erase(it);
        it = entries_.end();
    }
    // Built once for the whole mesh, so changes to its data afterwards are not picked up. A
    // refused primitive stays in the entry without buffers, which keeps it from being tried and
    // logged again.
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

uint64_t GpuMeshes::uploaded(const std::filesystem::path& package) const {
    // Looks up without operator[], which would insert a zero entry. The key is the full package
    // path, whereas place prints only the file name.
    auto it = uploaded_.find(package.string());
    return it == uploaded_.end() ? 0 : it->second;
}

std::string GpuMeshes::place(const Mesh& mesh, size_t primitive) {
    const std::string package = mesh.origin().package.filename().string();
    return (package.empty() ? "" : "package \"" + package + "\" ") + "mesh \"" + mesh.name() +
           "\" primitive " + std::to_string(primitive);
}

GpuMeshes::Entry GpuMeshes::build(Mesh& mesh, Log& log) {
    const Mesh::Origin origin = mesh.origin();
    Entry entry{&mesh, origin.package.string(), 0, {}};
    const uint64_t budget = std::min(budgetFor(origin.fileBytes), cap_);
    // This refers to the slot shared by all meshes of the package, so each upload below sees what
    // earlier ones used. The difference from before becomes this entry's share, which release
    // later gives back.
    uint64_t& used = uploaded_[entry.package];
    const uint64_t before = used;
    const auto& primitives = mesh.primitives();
    for (size_t p = 0; p < primitives.size(); ++p) {
        // Values that could not be read (indices past the vertices, say) leave a primitive
        // that would draw something else.
        std::string why = primitives[p].problem;
        // A refused primitive still takes a place, so positions in the entry match the mesh's
        // primitive numbers that get is called with.
        entry.primitives.push_back(why.empty() ? upload(primitives[p], budget, used, why)
                                               : Primitive{});
        if (!why.empty()) log.error("renderer: " + place(mesh, p) + ": " + why + "; not drawn");
    }
    entry.bytes = used - before;
    // An entry with no bytes makes release return early, so an unused slot has to be dropped here.
    if (used == 0) uploaded_.erase(entry.package);
    return entry;
}

GpuMeshes::Primitive GpuMeshes::upload(const Mesh::Primitive& source, uint64_t budget,
                                       uint64_t& used, std::string& why) {
    const size_t vertexCount = source.positions.size() / 3;
    if (vertexCount == 0) return why = "no vertex positions", Primitive{};
    const size_t n = source.indices.empty() ? vertexCount : source.indices.size();
    const std::optional<ListShape> shape = listShape(source.mode, n);
    if (!shape) return why = "line strips and loops are not drawn", Primitive{};
    if (shape->length == 0) return why = "no complete primitive", Primitive{};
    // Counted before anything is expanded or scanned, so that a refused primitive costs nothing.
    const uint64_t bytes =
        uint64_t(vertexCount) * sizeof(Vertex) + uint64_t(shape->length) * sizeof(uint32_t);
    // The min keeps the subtraction from wrapping when a lowered cap is already exceeded: with a
    // budget of 1000 and 1200 used, nothing remains and the primitive is refused.
    if (bytes > budget - std::min(used, budget)) {
        why = "its " + std::to_string(bytes) +
              " bytes of vertices and indices would pass the package's upload budget of " +
              std::to_string(budget) + " bytes (" + std::to_string(used) + " uploaded)";
        return {};
    }
    // Must come before toList and tangentFrames, since the latter reads positions through these
    // indices.
    if (why = indexProblem(source, vertexCount); !why.empty()) return {};
    Primitive out;
    out.type = shape->type;
    out.bounds = boundsOf(source, vertexCount, why);
    if (!why.empty()) return {};

    std::vector<uint32_t> indices = toList(source, n, *shape);
    const std::vector<quatf> quats = tangentFrames(source, vertexCount, indices, out.type);
    // Texture coordinates that do not match the vertex count are ignored as a whole, and every
    // vertex gets 0, 0.
    const bool hasUvs = source.uvs.size() == vertexCount * 2;
    std::vector<Vertex> vertices(vertexCount);
    for (size_t v = 0; v < vertexCount; ++v) {
        const float* p = source.positions.data() + v * 3;
        vertices[v] = {{p[0], p[1], p[2]},
                       quats[v],
                       hasUvs ? float2{source.uvs[v * 2], source.uvs[v * 2 + 1]} : float2{0, 0}};
    }
    // Taken now because handOver empties the vector below.
    out.indexCount = uint32_t(indices.size());
    // The engine's own checks throw: what it refuses is not drawn, and nothing of it is kept.
    try {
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
        out.indices = filament::IndexBuffer::Builder()
                          .indexCount(out.indexCount)
                          .bufferType(filament::IndexBuffer::IndexType::UINT)
                          .build(engine_);
        out.indices->setBuffer(engine_, handOver(std::move(indices)));
    } catch (...) {
        // The index buffer can fail after the vertex buffer exists, so each is destroyed only if
        // it was created. The budget is untouched at this point, as used grows only after both
        // uploads.
        if (out.vertices) engine_.destroy(out.vertices);
        if (out.indices) engine_.destroy(out.indices);
        return why = "the graphics engine refused its buffers", Primitive{};
    }
    used += bytes;
    return out;
}

void GpuMeshes::release(Entry& entry) {
    for (Primitive& p : entry.primitives) {
        if (p.vertices) engine_.destroy(p.vertices);
        if (p.indices) engine_.destroy(p.indices);
    }
    // Clearing the primitives and zeroing the bytes makes a second release of the same entry do
    // nothing.
    entry.primitives.clear();
    if (entry.bytes == 0) return;
    // With meshes of 300 and 500 bytes in a package, releasing the first leaves 500, and releasing
    // the second reaches 0 and drops the slot.
    if (uint64_t& used = uploaded_[entry.package]; (used -= entry.bytes) == 0)
        uploaded_.erase(entry.package);
    entry.bytes = 0;
}

}  // namespace vz
