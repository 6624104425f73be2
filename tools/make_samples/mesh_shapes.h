#pragma once
// Procedural mesh shapes of the samples: boxes and cylinders with normals and texture
// coordinates, counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace samples {

struct MeshData {
    std::vector<vz::Vec3> positions;
    std::vector<vz::Vec3> normals;
    std::vector<vz::Vec2> uvs;
    std::vector<uint16_t> indices;  // triangles
};

enum class Axis { X, Y, Z };

// A box of the given edge lengths around center.
MeshData box(vz::Vec3 size, vz::Vec3 center = {});

// A closed cylinder whose axis runs along axis through center.
MeshData cylinder(float radius, float length, Axis axis, vz::Vec3 center = {}, int segments = 24);

}  // namespace samples
