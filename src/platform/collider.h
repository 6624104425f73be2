#pragma once
// Colliders: the shapes the physics ray test (platform/physics.h) hits. Each sits on an object
// and follows its world transform (position, rotation and scale through its parents); it is in
// the test while enabled on an object active in the hierarchy.
//
// Shapes are solid: a ray that starts inside one does not hit it. A mesh collider is a surface,
// hit from either side. Under scale a box and a mesh take the full transform; a sphere stays a
// sphere, its radius scaled by the largest axis scale; a capsule's height follows the scale
// along its direction and its radius the larger of the other two.
//
// Shape values change through the setters, which mark the object changed for the ray test; the
// scene's field values are set before the collider wakes.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/bvh.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace vz {

enum class Axis { X, Y, Z };

template <>
struct EnumNames<Axis> {
    static constexpr std::array<const char*, 3> names{"X", "Y", "Z"};
};

// A world transform as columns: world = x * p.x + y * p.y + z * p.z + t.
struct Affine {
    Vec3 x = Vec3::right(), y = Vec3::up(), z = Vec3::forward(), t;

    static Affine of(const Object& object);
    Vec3 linear(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 apply(Vec3 p) const { return linear(p) + t; }
    Vec3 column(Axis a) const { return a == Axis::X ? x : (a == Axis::Y ? y : z); }
};

// The inverse of an Affine, as rows: local = (rows . (world - t)).
struct InverseAffine {
    Vec3 r0, r1, r2, t;

    // False, leaving out as it was, when the transform is flat (a zero scale).
    static bool of(const Affine& a, InverseAffine& out);
    Vec3 linear(Vec3 v) const { return {dot(r0, v), dot(r1, v), dot(r2, v)}; }
    Vec3 apply(Vec3 p) const { return linear(p - t); }
};

// A mesh's triangles in its own space, with a hierarchy over them.
class TriangleSet {
  public:
    // Triangles, strips and fans of every primitive; points and lines have no surface.
    explicit TriangleSet(const Mesh& mesh);
    const Aabb& bounds() const { return bounds_; }
    size_t size() const { return corners_.size() / 3; }
    // The nearest hit parameter of the ray (its direction of any length) below tMax, or
    // infinity.
    float hit(const Ray& ray, float tMax) const;

  private:
    void add(Vec3 a, Vec3 b, Vec3 c);

    std::vector<Vec3> corners_;  // three per triangle
    Aabb bounds_;
    Bvh bvh_;
};

// A collider in world space, ready for ray tests.
struct PlacedShape {
    enum class Kind : uint8_t { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vec3 a, b;              // sphere: the centre in a; capsule: the segment a-b; box: centre in a
    float radius = 0;       // sphere, capsule
    Vec3 halfSize;          // box, in its local space
    InverseAffine toLocal;  // box, mesh
    const TriangleSet* triangles = nullptr;
    Aabb bounds;  // empty for Kind::None

    // The hit parameter along the ray (unit direction) below tMax, or infinity.
    float hit(const Ray& ray, float tMax) const;
};

class Physics;

class Collider : public Component {
  public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);

    // The shape under the object's world transform now.
    virtual PlacedShape place(const Affine& world) const = 0;

  protected:
    void onEnable() override;
    void onDisable() override;
    // Marks the shape changed for the ray test.
    void changed();

    Vec3 center_;  // in the object's local space

  private:
    friend class Physics;
    size_t physicsSlot_ = 0;
};

class BoxCollider : public Collider {
    VZ_COMPONENT(BoxCollider)
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    PlacedShape place(const Affine& world) const override;

  private:
    Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
    VZ_COMPONENT(SphereCollider)
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    PlacedShape place(const Affine& world) const override;

  private:
    float radius_ = 0.5f;
};

// A cylinder with hemispherical ends; height counts the ends, and is never less than their
// diameter.
class CapsuleCollider : public Collider {
    VZ_COMPONENT(CapsuleCollider)
  public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    Axis direction() const { return direction_; }
    void setDirection(Axis a);
    PlacedShape place(const Affine& world) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2;
    Axis direction_ = Axis::Y;
};

// Without a mesh of its own it takes the mesh of a MeshRenderer on its object. The triangles are
// gathered when the collider is first placed with that mesh, and shared by its copies.
class MeshCollider : public Collider {
    VZ_COMPONENT(MeshCollider)
  public:
    Mesh* mesh() const { return mesh_.get(); }
    void setMesh(Mesh* m);
    PlacedShape place(const Affine& world) const override;

  private:
    const Mesh* shapeMesh() const;

    Ref<Mesh> mesh_;
    mutable std::shared_ptr<const TriangleSet> triangles_;
    mutable Ref<const Mesh> trianglesOf_;
};

}  // namespace vz
