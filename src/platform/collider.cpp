/*
 * Places colliders in world space for the ray test and keeps the physics world told of them.
 * Enabling a collider registers it and disabling removes it, while each setter stores its value
 * and then touches the object. Affine::of folds the parent chain into one transform, and each
 * place method turns that into a PlacedShape with world bounds. Spheres and capsules are placed in
 * world space, whereas boxes and meshes stay local and carry an inverse for the ray. A shape that
 * cannot be hit comes back as Kind::None with empty bounds.
 */
#include "platform/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"

namespace vz {

VZ_REGISTER(BoxCollider, "BoxCollider", t.field("center", &BoxCollider::center_);
            t.field("size", &BoxCollider::size_))
VZ_REGISTER(SphereCollider, "SphereCollider", t.field("center", &SphereCollider::center_);
            t.field("radius", &SphereCollider::radius_))
VZ_REGISTER(CapsuleCollider, "CapsuleCollider", t.field("center", &CapsuleCollider::center_);
            t.field("radius", &CapsuleCollider::radius_);
            t.field("height", &CapsuleCollider::height_);
            t.field("direction", &CapsuleCollider::direction_))
VZ_REGISTER(MeshCollider, "MeshCollider", t.field("center", &MeshCollider::center_);
            t.field("mesh", &MeshCollider::mesh_))

namespace {

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The world bounds of a local box under a transform.
Aabb transformed(const Aabb& local, const Affine& world) {
    // Each world axis reaches as far as the absolute contributions of the three box axes added up.
    // A unit cube turned 45 degrees about one axis reaches 0.707 instead of 0.5 along the other
    // two.
    const Vec3 centre = world.apply(local.centre());
    const Vec3 half = (local.max - local.min) * 0.5f;
    const Vec3 reach =
        absolute(world.x) * half.x + absolute(world.y) * half.y + absolute(world.z) * half.z;
    return {centre - reach, centre + reach};
}

}  // namespace

Affine Affine::of(const Object& object) {
    Affine m;
    m.x = Vec3::zero(), m.y = Vec3::zero(), m.z = Vec3::zero();
    bool first = true;
    // Goes from the object up to the root, applying each parent to what has been gathered so far.
    // A child at (1, 0, 0) under an unrotated parent at (5, 0, 0) with scale 2 ends at (7, 0, 0).
    // Keeping full columns preserves the skew that a rotated child gets from uneven parent scale.
    for (const Object* o = &object; o; o = o->parent()) {
        const Quat q = o->localRotation();
        const Vec3 s = o->localScale();
        Affine local;
        local.x = q * Vec3::right() * s.x;
        local.y = q * Vec3::up() * s.y;
        local.z = q * Vec3::forward() * s.z;
        local.t = o->localPosition();
        if (first) {
            m = local, first = false;
        } else {
            m = {local.linear(m.x), local.linear(m.y), local.linear(m.z), local.apply(m.t)};
        }
    }
    return m;
}

bool InverseAffine::of(const Affine& a, InverseAffine& out) {
    const float det = dot(a.x, cross(a.y, a.z));
    // The determinant is the signed volume spanned by the columns, so mirrored transforms pass.
    // NaN fails the test as well.
    if (!(std::fabs(det) > 1e-12f)) return false;
    // Each row is perpendicular to two of the columns and scaled to give 1 with the third. Columns
    // (2, 0, 0), (0, 3, 0) and (0, 0, 4) have determinant 24, and r0 is (12, 0, 0) / 24 = (0.5, 0,
    // 0).
    out = {cross(a.y, a.z) / det, cross(a.z, a.x) / det, cross(a.x, a.y) / det, a.t};
    return true;
}

// ---- the components ----

void Collider::setCenter(Vec3 c) {
    center_ = c;
    changed();
}

void Collider::onEnable() {
    engine().physics().add(*this);
}

void Collider::onDisable() {
    engine().physics().remove(*this);
}

void Collider::changed() {
    object().touch();
}

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    changed();
}

PlacedShape BoxCollider::place(const Affine& world) const {
    PlacedShape p;
    if (!InverseAffine::of(world, p.toLocal)) return p;
    p.kind = PlacedShape::Kind::Box;
    p.a = center_;
    // A negative size would swap the box's minimum and maximum, so only its magnitude counts.
    // Scale is left out here because toLocal brings it in.
    p.halfSize = absolute(size_) * 0.5f;
    p.bounds = transformed({center_ - p.halfSize, center_ + p.halfSize}, world);
    return p;
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

PlacedShape SphereCollider::place(const Affine& world) const {
    PlacedShape p;
    // Radius 0.5 under scale (1, 2, 3) becomes 1.5.
    p.radius = std::fabs(radius_) *
               std::max({world.x.magnitude(), world.y.magnitude(), world.z.magnitude()});
    if (!(p.radius > 0)) return p;
    p.kind = PlacedShape::Kind::Sphere;
    p.a = world.apply(center_);
    const Vec3 r{p.radius, p.radius, p.radius};
    p.bounds = {p.a - r, p.a + r};
    return p;
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    changed();
}

void CapsuleCollider::setDirection(Axis a) {
    direction_ = a;
    changed();
}

PlacedShape CapsuleCollider::place(const Affine& world) const {
    PlacedShape p;
    const Vec3 axis = world.column(direction_);
    // The capsule's own axis counts as 0, so it cannot win the maximum that scales the radius.
    const auto across = [&](Axis a) { return a == direction_ ? 0 : world.column(a).magnitude(); };
    p.radius = std::fabs(radius_) * std::max({across(Axis::X), across(Axis::Y), across(Axis::Z)});
    const float length = axis.magnitude();
    if (!(p.radius > 0) || !(length > 0)) return p;
    p.kind = PlacedShape::Kind::Capsule;
    // The segment excludes the round ends. Height 2 and radius 0.5 along Y under scale (1, 2, 3)
    // give radius 1.5 and halfSegment 2 - 1.5 = 0.5. A capsule shorter than its diameter gets 0
    // and acts as a sphere.
    const float halfSegment = std::max(0.0f, std::fabs(height_) * 0.5f * length - p.radius);
    const Vec3 centre = world.apply(center_);
    const Vec3 along = axis * (halfSegment / length);
    p.a = centre - along;
    p.b = centre + along;
    const Vec3 r{p.radius, p.radius, p.radius};
    p.bounds.grow(p.a - r);
    p.bounds.grow(p.a + r);
    p.bounds.grow(p.b - r);
    p.bounds.grow(p.b + r);
    return p;
}

void MeshCollider::setMesh(Mesh* m) {
    mesh_ = m;
    changed();
}

const Mesh* MeshCollider::shapeMesh() const {
    if (Mesh* own = mesh_.get()) return own;
    const MeshRenderer* renderer = object().getComponent<MeshRenderer>();
    return renderer ? renderer->mesh.get() : nullptr;
}

PlacedShape MeshCollider::place(const Affine& world) const {
    PlacedShape p;
    const Mesh* mesh = shapeMesh();
    if (!mesh) return p;
    // Gathering triangles and building their hierarchy is costly, so it is repeated only when a
    // different mesh object turns up.
    if (trianglesOf_.get() != mesh) {
        triangles_ = std::make_shared<const TriangleSet>(*mesh);
        trianglesOf_ = mesh;
    }
    if (triangles_->size() == 0 || !InverseAffine::of(world, p.toLocal)) return p;
    p.kind = PlacedShape::Kind::Mesh;
    // A borrowed pointer: the collider's shared set must outlive the placed shape, and placing
    // with another mesh replaces that set.
    p.triangles = triangles_.get();
    // The local box's centre moves by center; the triangles are tested shifted back.
    p.a = center_;
    const Aabb& local = triangles_->bounds();
    p.bounds = transformed({local.min + center_, local.max + center_}, world);
    return p;
}

}  // namespace vz
