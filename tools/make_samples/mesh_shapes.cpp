/*
 * Generates boxes and cylinders as indexed triangle meshes, with one normal and one texture
 * coordinate per position. Surfaces that meet at an edge have their own vertices there, so each
 * keeps its own normal and the edge looks sharp. Triangles run counterclockwise seen from outside.
 */
#include "mesh_shapes.h"

#include <cmath>
#include <numbers>

namespace samples {
namespace {

using vz::Vec2;
using vz::Vec3;

struct Face {
    Vec3 normal, u, v;  // u x v = normal
};

constexpr Face kBoxFaces[] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Picks the half size along an axis-aligned unit vector, whatever its sign: half (1, 2, 3) along
// (0, 0, -1) gives 3.
float halfAlong(Vec3 half, Vec3 axis) {
    return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
}

void addQuadIndices(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Built along +Y; turned onto the wanted axis by a proper rotation, so windings stay outward.
Vec3 onAxis(Vec3 p, Axis axis) {
    // Both turns have determinant +1: +Y goes to +X or to +Z. Merely swapping two coordinates
    // would mirror the shape and turn its triangles inside out.
    switch (axis) {
        case Axis::X:
            return {p.y, -p.x, p.z};
        case Axis::Z:
            return {p.x, -p.z, p.y};
        case Axis::Y:
            break;
    }
    return p;
}

}  // namespace

MeshData box(Vec3 size, Vec3 center) {
    const Vec3 half = size * 0.5f;
    MeshData m;
    for (const Face& f : kBoxFaces) {
        const auto base = static_cast<uint16_t>(m.positions.size());
        const Vec3 c = center + f.normal * halfAlong(half, f.normal);
        const Vec3 u = f.u * halfAlong(half, f.u);
        const Vec3 v = f.v * halfAlong(half, f.v);
        // Counterclockwise from outside because u x v is the normal. Texture v runs downward, so
        // the lower corners get 1.
        const Vec3 corners[] = {c - u - v, c + u - v, c + u + v, c - u + v};
        const Vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            m.positions.push_back(corners[i]);
            m.normals.push_back(f.normal);
            m.uvs.push_back(uvs[i]);
        }
        addQuadIndices(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// Makes 4 * segments + 4 vertices, 68 for 16 segments, which must stay within reach of 16-bit
// indices. segments must be positive, as it is used as a divisor.
MeshData cylinder(float radius, float length, Axis axis, Vec3 center, int segments) {
    const float h = length * 0.5f;
    MeshData m;
    auto add = [&](Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(center + onAxis(p, axis));
        m.normals.push_back(onAxis(n, axis));
        m.uvs.push_back(uv);
        return static_cast<uint16_t>(m.positions.size() - 1);
    };
    // Angles in double, so the vertices do not depend on how float trigonometry is compiled.
    auto ring = [&](int i) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        return Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    };
    // One step more than there are segments: the seam needs two vertex pairs at the same place,
    // one with u = 0 and one with u = 1. The remainder makes their positions exactly equal.
    for (int i = 0; i <= segments; ++i) {
        const Vec2 d = ring(i % segments);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 n{d.x, 0, d.y};
        const uint16_t bottom = add({radius * d.x, -h, radius * d.y}, n, {u, 1});
        add({radius * d.x, h, radius * d.y}, n, {u, 0});
        if (i < segments) {
            // Each step adds a bottom and a top vertex, so the next bottom is two further on. The
            // last pair only closes the strip and starts no quad.
            const auto next = static_cast<uint16_t>(bottom + 2);
            m.indices.insert(m.indices.end(), {bottom, static_cast<uint16_t>(bottom + 1), next,
                                               next, static_cast<uint16_t>(bottom + 1),
                                               static_cast<uint16_t>(bottom + 3)});
        }
    }
    for (float side : {1.0f, -1.0f}) {
        const Vec3 n{0, side, 0};
        const uint16_t mid = add({0, side * h, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const Vec2 d = ring(i);
            add({radius * d.x, side * h, radius * d.y}, n, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y});
        }
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<uint16_t>(mid + 1 + i);
            // Wraps round to the first rim vertex: with 16 segments, i = 15 gives mid + 1.
            const auto b = static_cast<uint16_t>(mid + 1 + (i + 1) % segments);
            // The rim runs the same way on both caps, so the order is reversed on one to keep both
            // facing outward.
            if (side > 0)
                m.indices.insert(m.indices.end(), {mid, b, a});
            else
                m.indices.insert(m.indices.end(), {mid, a, b});
        }
    }
    return m;
}

}  // namespace samples
