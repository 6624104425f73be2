// The primitive ray tests of the placed shapes, and the triangles of a mesh collider.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/collider.h"

namespace vz {

namespace {

// Infinity loses every std::min against a real hit and is never below tMax, even when tMax is
// itself infinite.
constexpr float kMiss = std::numeric_limits<float>::infinity();

// Where the ray (unit direction) enters the sphere, the origin outside it.
float sphereEntry(const Ray& ray, Vec3 centre, float radius) {
    const Vec3 oc = ray.origin - centre;
    // With a unit direction the quadratic is t * t + 2 * b * t + c = 0. From 5 units in front of a
    // sphere of radius 1, aimed at its centre, b = -5, c = 24 and h = 1, so the entry is at 4.
    const float b = dot(oc, ray.direction);
    const float c = oc.sqrMagnitude() - radius * radius;
    const float h = b * b - c;
    if (h < 0) return kMiss;
    const float t = -b - std::sqrt(h);
    return t >= 0 ? t : kMiss;
}

float segmentDistanceSquared(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float l = ab.sqrMagnitude();
    // A segment of zero length is treated as the point a.
    const float s = l > 0 ? std::clamp(dot(p - a, ab) / l, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * s)).sqrMagnitude();
}

// A capsule is the union of its end spheres and the cylinder between them: from outside, the
// ray enters it where it first enters one of them.
float capsuleEntry(const Ray& ray, Vec3 a, Vec3 b, float radius) {
    // Tested against the whole capsule first, since an origin inside the cylinder can still lie
    // outside both end spheres and would otherwise hit one from within.
    if (segmentDistanceSquared(ray.origin, a, b) <= radius * radius) return kMiss;
    float t = std::min(sphereEntry(ray, a, radius), sphereEntry(ray, b, radius));
    const Vec3 ba = b - a, oa = ray.origin - a;
    const float baba = dot(ba, ba), bard = dot(ba, ray.direction), baoa = dot(ba, oa);
    // Approaches zero as the ray turns parallel to the axis. The side cannot be entered then, and
    // the end spheres alone give the answer.
    const float k2 = baba - bard * bard;
    if (baba > 0 && k2 > 1e-12f * baba) {
        // The cylinder's quadratic is multiplied through by baba, which avoids normalising the
        // axis. For a = (0, 0, 0), b = (0, 2, 0), radius 1 and a ray from (-5, 1, 0) along +X, k2
        // = 4, k1 = -20, k0 = 96 and h = 16, so body = 4.
        const float k1 = baba * dot(oa, ray.direction) - baoa * bard;
        const float k0 = baba * dot(oa, oa) - baoa * baoa - radius * radius * baba;
        const float h = k1 * k1 - k2 * k0;
        if (h >= 0) {
            const float body = (-k1 - std::sqrt(h)) / k2;
            const float y = baoa + body * bard;  // along the axis, times |ba|
            if (body >= 0 && y >= 0 && y <= baba) t = std::min(t, body);
        }
    }
    return t;
}

// Where the ray enters the box centred at the origin, the origin outside it.
float boxEntry(const Ray& ray, Vec3 half) {
    // Narrows the interval in which the ray is between both faces of each axis. It is inside the
    // box from the latest entry t0 to the earliest exit t1.
    float t0 = -kMiss, t1 = kMiss;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to a pair of faces either stays between them or misses. Dividing would
        // give NaN for an origin lying on a face.
        if (d == 0) {
            if (o < -half[i] || o > half[i]) return kMiss;
            continue;
        }
        float a = (-half[i] - o) / d, c = (half[i] - o) / d;
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
    }
    // An origin inside the box has a negative t0 and so counts as a miss.
    return t0 <= t1 && t0 >= 0 ? t0 : kMiss;
}

// Both faces; the ray's direction of any length.
float triangleHit(const Ray& ray, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = cross(ray.direction, e2);
    const float det = dot(e1, p);
    // Near zero for a ray parallel to the triangle or a triangle without area. Taking the absolute
    // value is what accepts both faces.
    if (std::fabs(det) < 1e-20f) return kMiss;
    const float inv = 1.0f / det;
    const Vec3 s = ray.origin - a;
    // u and v are the weights of b and c at the hit point; it lies in the triangle when neither is
    // negative and their sum is at most 1.
    const float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return kMiss;
    const Vec3 q = cross(s, e1);
    const float v = dot(ray.direction, q) * inv;
    if (v < 0 || u + v > 1) return kMiss;
    const float t = dot(e2, q) * inv;
    return t >= 0 ? t : kMiss;
}

}  // namespace

float PlacedShape::hit(const Ray& ray, float tMax) const {
    float t = kMiss;
    switch (kind) {
        case Kind::None:
            break;
        case Kind::Sphere:
            if ((ray.origin - a).sqrMagnitude() > radius * radius) t = sphereEntry(ray, a, radius);
            break;
        case Kind::Capsule:
            t = capsuleEntry(ray, a, b, radius);
            break;
        case Kind::Box:
            // The local direction is deliberately not normalised, so t remains a world distance.
            // Under scale 2, a box of half size 0.5 seen from 10 away has local origin distance 5
            // and speed 0.5, giving (5 - 0.5) / 0.5 = 9.
            t = boxEntry({toLocal.apply(ray.origin) - a, toLocal.linear(ray.direction)}, halfSize);
            break;
        case Kind::Mesh:
            t = triangles->hit({toLocal.apply(ray.origin) - a, toLocal.linear(ray.direction)},
                               tMax);
            break;
    }
    return t < tMax ? t : kMiss;
}

// ---- mesh triangles ----

TriangleSet::TriangleSet(const Mesh& mesh) {
    for (const Mesh::Primitive& p : mesh.primitives()) {
        const size_t vertices = p.positions.size() / 3;
        const size_t count = p.indices.empty() ? vertices : p.indices.size();
        const auto corner = [&](size_t i, Vec3& out) {
            const size_t v = p.indices.empty() ? i : p.indices[i];
            if (v >= vertices) return false;  // a bad index names no vertex
            out = {p.positions[3 * v], p.positions[3 * v + 1], p.positions[3 * v + 2]};
            return true;
        };
        const auto triangle = [&](size_t i, size_t j, size_t k) {
            Vec3 a, b, c;
            if (corner(i, a) && corner(j, b) && corner(k, c)) add(a, b, c);
        };
        switch (p.mode) {
            case PrimitiveMode::Triangles:
                // Writing i + 2 < count avoids the unsigned wrap of count - 2 on short lists.
                // Leftover corners are dropped: five give one triangle here but three in a strip.
                // Strip winding is not corrected, as both faces are hit.
                for (size_t i = 0; i + 2 < count; i += 3) triangle(i, i + 1, i + 2);
                break;
            case PrimitiveMode::TriangleStrip:
                for (size_t i = 0; i + 2 < count; ++i) triangle(i, i + 1, i + 2);
                break;
            case PrimitiveMode::TriangleFan:
                for (size_t i = 1; i + 1 < count; ++i) triangle(0, i, i + 1);
                break;
            default:  // points and lines
                break;
        }
    }
    // Box i must belong to the triangle at corners_[3 * i], because hit uses the hierarchy's index
    // to find the corners.
    std::vector<Aabb> boxes(size());
    for (size_t i = 0; i < boxes.size(); ++i)
        for (int k = 0; k < 3; ++k) boxes[i].grow(corners_[3 * i + k]);
    bvh_.build(boxes);
}

void TriangleSet::add(Vec3 a, Vec3 b, Vec3 c) {
    for (Vec3 v : {a, b, c}) {
        // One non-finite corner drops the whole triangle before it can spoil the bounds or the
        // hierarchy.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    }
    corners_.insert(corners_.end(), {a, b, c});
    bounds_.grow(a);
    bounds_.grow(b);
    bounds_.grow(c);
}

float TriangleSet::hit(const Ray& ray, float tMax) const {
    return bvh_.nearest(ray, tMax, [&](uint32_t i, float) {
        return triangleHit(ray, corners_[3 * i], corners_[3 * i + 1], corners_[3 * i + 2]);
    });
}

}  // namespace vz
