/*
 * Casts rays at colliders and compares the hits with distances worked out by hand, then with a
 * search that tests every collider. Shapes mostly stand in front of rays that start at z = 0 and
 * run along +Z, so an expected distance is the z of the surface. Queries must see moves, reshaping
 * and switching on or off without a frame in between, while a destroyed object needs a step to go.
 * The last tests turn screen pixels into such rays through a camera.
 */
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "support/core_fixture.h"

namespace {

using vz::Quat;
using vz::Ray;
using vz::Vec3;
using vztest::CoreTest;

// A mesh built in code: one primitive.
class TestMesh : public vz::Mesh {
  public:
    // Positions hold three floats per vertex. Empty indices mean that the vertices are used in
    // their own order, as the strip test below does.
    TestMesh(std::vector<float> positions, std::vector<uint32_t> indices,
             vz::PrimitiveMode mode = vz::PrimitiveMode::Triangles) {
        vz::Mesh::Primitive p;
        p.mode = mode;
        p.positions = std::move(positions);
        p.indices = std::move(indices);
        primitives_.push_back(std::move(p));
    }
    // The square of side 1 in the XY plane, centred on the origin.
    static std::unique_ptr<TestMesh> square() {
        // Two triangles that share the diagonal from vertex 0 to vertex 2.
        return std::make_unique<TestMesh>(
            std::vector<float>{-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0},
            std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    }
    // A closed box of side 1 around the origin, as a strip-free triangle list.
    static std::unique_ptr<TestMesh> cube() {
        std::vector<float> p;
        // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is binary
        // 101 and so (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            p.insert(p.end(), {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        // Six faces of two triangles each. The first face uses corners 0 to 3, whose bit 2 is
        // clear, so it is the one at z = -0.5.
        return std::make_unique<TestMesh>(
            p, std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5});
    }

    const std::string& name() const override { return name_; }
    Origin origin() const override { return {}; }
    std::vector<int32_t> primitiveMaterials() const override { return {kNoMaterial}; }
    const std::vector<Primitive>& primitives() const override { return primitives_; }
    const std::vector<std::string>& problems() const override { return problems_; }

  private:
    std::string name_ = "TestMesh";
    // Handed out by reference, so the mesh has to outlive whoever reads it.
    std::vector<Primitive> primitives_;
    std::vector<std::string> problems_;
};

// Gives the tests a collider of each kind and a ray along Z. Positions given to at are local to
// the parent.
class PhysicsTest : public CoreTest {
  protected:
    vz::Physics& physics() { return engine().physics(); }
    // The distance along +Z from (x, y, 0) to the nearest hit; -1 for none.
    float along(float x, float y, float maxDistance = vz::Physics::kUnlimited) {
        // A real hit never has a negative distance, so -1 can stand for a miss.
        auto hit = physics().raycast({{x, y, 0}, {0, 0, 1}}, maxDistance);
        return hit ? hit->distance : -1;
    }
    vz::Object& at(std::string name, Vec3 position, vz::Object* parent = nullptr) {
        vz::Object& o = make(std::move(name), parent);
        o.setLocalPosition(position);
        return o;
    }
    // Adds a collider of the kind named: the unit shape (box and mesh of side 1, sphere of
    // radius 0.5, capsule of radius 0.5 and height 2 along Y).
    vz::Collider& addShape(vz::Object& o, const std::string& kind) {
        if (kind == "box") return o.addComponent<vz::BoxCollider>();
        if (kind == "sphere") return o.addComponent<vz::SphereCollider>();
        if (kind == "capsule") return o.addComponent<vz::CapsuleCollider>();
        // Every other name ends up here: "square" gets the flat mesh and anything else the cube,
        // so a misspelt kind would quietly test a cube.
        auto& m = o.addComponent<vz::MeshCollider>();
        m.setMesh(kind == "square" ? square.get() : cube.get());
        return m;
    }

    // Colliders are handed a bare pointer to these meshes; the fixture owns them and must keep
    // them while such colliders are in use.
    std::unique_ptr<TestMesh> square = TestMesh::square();
    std::unique_ptr<TestMesh> cube = TestMesh::cube();
};

TEST_F(PhysicsTest, EachKindIsHitOnItsSurfaceAndMissedBesideIt) {
    // The shapes stand at z = 5. The sphere at (0.3, 0.4) is touched just at its rim, 0.5 from the
    // axis, hence distance 5. The capsule's upper cap is centred at y = 0.5, so at y = 0.8 the ray
    // passes 0.3 off centre, the surface is sqrt(0.25 - 0.09) = 0.4 nearer, and the distance is
    // 4.6.
    struct Case {
        const char* kind;
        float x, y;
        float distance;  // -1: a miss
    } cases[] = {
        {"box", 0, 0, 4.5f},        {"box", 0.49f, 0.49f, 4.5f}, {"box", 0.51f, 0, -1},
        {"sphere", 0, 0, 4.5f},     {"sphere", 0.3f, 0.4f, 5},   {"sphere", 0.4f, 0.4f, -1},
        {"capsule", 0, 0.5f, 4.5f}, {"capsule", 0, 0.8f, 4.6f},  {"capsule", 0, 1.01f, -1},
        {"capsule", 0.51f, 0, -1},  {"square", 0, 0, 5},         {"square", 0.49f, -0.49f, 5},
        {"square", 0.51f, 0, -1},   {"cube", 0.3f, 0.2f, 4.5f},  {"cube", 0, 0.51f, -1},
    };
    for (const Case& c : cases) {
        vz::Object& o = at(c.kind, {0, 0, 5});
        addShape(o, c.kind);
        EXPECT_NEAR(along(c.x, c.y), c.distance, 1e-4f) << c.kind << " at " << c.x << ", " << c.y;
        // Cast again because along gives only the distance, while the object and the point need
        // checking too.
        auto hit = physics().raycast({{c.x, c.y, 0}, {0, 0, 1}});
        if (hit) {
            EXPECT_EQ(hit->object, &o);
            EXPECT_EQ(hit->point, (Vec3{c.x, c.y, c.distance}));
        }
        engine().destroy(o);
        // Destroying takes effect with the step; without it this shape would still stand in the
        // way of the next case.
        viewer.step(0.02f);
    }
}

TEST_F(PhysicsTest, ShapesFollowRotationScaleAndCentre) {
    // The capsule scaled by 2 along Y is 4 high with its radius still 0.5, so its cap is centred
    // at y = 1.5 and a ray at 1.8 hits at 4.6. Scaled by 2 across, its radius becomes 1 and the
    // hit is at 4. The cube turned 45 degrees shows an edge, sqrt(0.5) in front of its centre.
    struct Case {
        const char* kind;
        Vec3 euler, scale, parentScale, centre;
        float x, y;
        float distance;
    } cases[] = {
        // A box of size 1 x 1 x 4 turned a quarter about Y lies along X.
        {"box", {0, 90, 0}, {1, 1, 4}, {1, 1, 1}, {}, 1.5f, 0, 4.5f},
        {"box", {0, 0, 0}, {1, 1, 4}, {1, 1, 1}, {}, 1.5f, 0, -1},
        {"box", {0, 0, 45}, {1, 1, 1}, {1, 1, 1}, {}, 0.6f, 0, 4.5f},
        {"box", {}, {1, 1, 1}, {2, 2, 2}, {}, 0.9f, 0, 4},
        {"box", {}, {1, 1, 1}, {1, 1, 1}, {1, 0, 0}, 1.2f, 0, 4.5f},
        // A sphere takes its largest scale.
        {"sphere", {}, {1, 3, 1}, {1, 1, 1}, {}, 0, 0, 3.5f},
        {"sphere", {}, {1, 1, 1}, {2, 1, 1}, {}, 0, 0, 4},
        // A capsule along Y turned a quarter about Z lies along X.
        {"capsule", {0, 0, 90}, {1, 1, 1}, {1, 1, 1}, {}, 0.9f, 0, 4.7f},
        {"capsule", {0, 0, 90}, {1, 1, 1}, {1, 1, 1}, {}, 0, 0.6f, -1},
        {"capsule", {}, {1, 2, 1}, {1, 1, 1}, {}, 0, 1.8f, 4.6f},
        {"capsule", {}, {2, 1, 1}, {1, 1, 1}, {}, 0, 0, 4},
        {"square", {}, {2, 2, 2}, {1, 1, 1}, {}, 0.9f, 0.9f, 5},
        {"square", {0, 90, 0}, {1, 1, 1}, {1, 1, 1}, {}, 0.2f, 0.2f, -1},  // seen edge-on
        {"cube", {45, 0, 0}, {1, 1, 1}, {1, 1, 1}, {}, 0, 0, 5 - std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        // The parent carries the position and the shape sits at its origin, so the parent's scale
        // changes the size without shifting the place.
        vz::Object& parent = at("Parent", {0, 0, 5});
        parent.setLocalScale(c.parentScale);
        vz::Object& o = at(c.kind, {}, &parent);
        o.setLocalEulerAngles(c.euler);
        o.setLocalScale(c.scale);
        addShape(o, c.kind).setCenter(c.centre);
        EXPECT_NEAR(along(c.x, c.y), c.distance, 1e-4f)
            << c.kind << " turned " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << " at "
            << c.x << ", " << c.y;
        // Takes the nested shape along; the second row expects a miss exactly where the first one
        // hit.
        engine().destroy(parent);
        viewer.step(0.02f);
    }
}

TEST_F(PhysicsTest, NearestOfSeveralWithinTheMaximumDistance) {
    // Added out of order, so the nearest is not simply the first or the last one made.
    for (float z : {9.0f, 3.0f, 6.0f})
        at("S" + std::to_string(int(z)), {0, 0, z}).addComponent<vz::SphereCollider>();
    // The direction has length 2, yet the distance comes out in world units: 3 - 0.5 = 2.5.
    auto hit = physics().raycast({{0, 0, 0}, {0, 0, 2}});  // any length of direction
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "S3");
    EXPECT_FLOAT_EQ(hit->distance, 2.5f);
    EXPECT_EQ(along(0, 0, 2.5f), 2.5f);  // at the maximum still counts
    EXPECT_EQ(along(0, 0, 2.4f), -1);
    // From between them, backwards.
    hit = physics().raycast({{0, 0, 7.5f}, {0, 0, -1}});
    ASSERT_TRUE(hit);
    // S6 has its surface at 6.5, one unit away; S9 lies behind the ray.
    EXPECT_EQ(hit->object->name(), "S6");
    // Degenerate queries hit nothing.
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 0}}));
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 1}}, -1));
    // With a NaN maximum every comparison is false, so a check written the wrong way round would
    // let hits through.
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 1}}, std::nanf("")));
}

TEST_F(PhysicsTest, ARayStartingInsideASolidPassesOutOfIt) {
    at("Outer", {0, 0, 0}).addComponent<vz::SphereCollider>().setRadius(2);
    at("Far", {0, 0, 5}).addComponent<vz::BoxCollider>();
    at("Box", {0, 0, 0}).addComponent<vz::BoxCollider>();
    at("Capsule", {0, 0, 0}).addComponent<vz::CapsuleCollider>();
    // The origin lies inside Outer, Box and Capsule, and none of them counts. The first hit is the
    // front face of Far at 5 - 0.5.
    EXPECT_FLOAT_EQ(along(0, 0), 4.5f);
}

TEST_F(PhysicsTest, InactiveObjectsAndDisabledCollidersAreNotHit) {
    vz::Object& parent = make("Parent");
    vz::Object& near = at("Near", {0, 0, 3}, &parent);
    auto& nearCollider = near.addComponent<vz::BoxCollider>();
    at("Far", {0, 0, 6}).addComponent<vz::BoxCollider>();
    EXPECT_FLOAT_EQ(along(0, 0), 2.5f);

    // No frame is stepped between the switches, so each query has to notice the change by itself.
    near.setActive(false);
    EXPECT_FLOAT_EQ(along(0, 0), 5.5f);
    near.setActive(true);
    EXPECT_FLOAT_EQ(along(0, 0), 2.5f);
    parent.setActive(false);
    EXPECT_FLOAT_EQ(along(0, 0), 5.5f);
    parent.setActive(true);
    nearCollider.setEnabled(false);
    EXPECT_FLOAT_EQ(along(0, 0), 5.5f);
    nearCollider.setEnabled(true);
    EXPECT_FLOAT_EQ(along(0, 0), 2.5f);
    engine().destroy(near);
    viewer.step(0.02f);
    EXPECT_FLOAT_EQ(along(0, 0), 5.5f);
    // The destroyed collider has also left the count; only Far remains.
    EXPECT_EQ(physics().colliderCount(), 1u);
}

TEST_F(PhysicsTest, MovedObjectsAreFoundAtTheirNewPlaceAndNothingIsRedoneOtherwise) {
    vz::Object& rig = make("Rig");
    vz::Object& ball = at("Ball", {0, 0, 5}, &rig);
    auto& sphere = ball.addComponent<vz::SphereCollider>();
    // Bystanders from x = 10 onwards, clear of every ray here; they make the hierarchy worth
    // keeping.
    for (int i = 0; i < 20; ++i)
        at("Other" + std::to_string(i), {10.0f + i, 0, 5}).addComponent<vz::BoxCollider>();
    EXPECT_FLOAT_EQ(along(0, 0), 4.5f);
    // Taken after the first cast, so the initial build is already counted and later differences
    // are due to the changes alone.
    const vz::Physics::Stats before = physics().stats();
    EXPECT_FLOAT_EQ(along(0, 0), 4.5f);
    vz::Object& camera = make("Camera");
    camera.setLocalPosition({1, 2, 3});  // no collider moves: nothing is looked over
    make("Child", &camera).setLocalEulerAngles({0, 30, 0});
    EXPECT_FLOAT_EQ(along(0, 0), 4.5f);
    // Neither a repeated query nor moving objects without colliders may cost any work.
    EXPECT_EQ(physics().stats().walks, before.walks);
    EXPECT_EQ(physics().stats().builds, before.builds);
    EXPECT_EQ(physics().stats().refits, before.refits);

    ball.setLocalPosition({3, 0, 5});
    EXPECT_EQ(along(0, 0), -1);
    EXPECT_FLOAT_EQ(along(3, 0), 4.5f);
    rig.setPosition({0, 2, 0});  // through the parent
    EXPECT_FLOAT_EQ(along(3, 2), 4.5f);
    EXPECT_EQ(along(3, 0), -1);
    sphere.setRadius(3);  // a changed shape
    // The ball's centre is 2 above this ray, so the surface is sqrt(9 - 4) in front of the centre.
    EXPECT_FLOAT_EQ(along(3, 0), 5 - std::sqrt(5.0f));
    EXPECT_EQ(physics().stats().builds, before.builds);
    // One refit for each of the three changes, although two of them were followed by two casts:
    // the second cast finds everything up to date. None of them needed a rebuild.
    EXPECT_EQ(physics().stats().refits, before.refits + 3);

    // Put under an object no collider was under: that one now moves it too.
    sphere.setRadius(0.5f);
    // With false the rig keeps its local position, so the ball lands at (1, 2, 3) + (0, 2, 0) +
    // (3, 0, 5) = (4, 4, 8), and its surface at 7.5.
    rig.setParent(&camera, false);
    EXPECT_FLOAT_EQ(along(4, 4), 7.5f);
    // The camera was ignored while no collider hung below it; now its move must bring the ball to
    // (0, 0, 5).
    camera.setLocalPosition({-3, -2, 0});
    EXPECT_FLOAT_EQ(along(0, 0), 4.5f);
}

TEST_F(PhysicsTest, FieldsAsAScenePackageDeclaresThem) {
    vz::Object& o = at("Declared", {0, 0, 5});
    auto& capsule = o.addComponent<vz::CapsuleCollider>();
    EXPECT_EQ(capsule.radius(), 0.5f);
    EXPECT_EQ(capsule.height(), 2);
    EXPECT_EQ(capsule.direction(), vz::Axis::Y);
    set(capsule, "direction", "X");
    set(capsule, "height", 4.0);
    set(capsule, "radius", 0.25);
    set(capsule, "center", vz::Value::Array{1.0, 0.0, 0.0});
    // A rejected name throws and leaves the direction at X.
    EXPECT_THROW(set(capsule, "direction", "W"), vz::FieldError);
    EXPECT_EQ(capsule.direction(), vz::Axis::X);
    // Centred at x = 1 with a height of 4, the capsule spans x from -1 to 3. At 2.5 the ray meets
    // the straight part, 0.25 in front of z = 5; 3.1 is past the end.
    EXPECT_FLOAT_EQ(along(2.5f, 0), 4.75f);
    EXPECT_EQ(along(3.1f, 0), -1);
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
        EXPECT_NE(vz::Registry::instance().find(type), nullptr) << type;
}

TEST_F(PhysicsTest, AMeshColliderTakesItsRenderersMeshAndSurvivesBadIndices) {
    vz::Object& o = at("Body", {0, 0, 5});
    o.addComponent<vz::MeshRenderer>().mesh = square.get();
    // No mesh is set here, so the collider has to fall back on the renderer's.
    o.addComponent<vz::MeshCollider>();
    EXPECT_FLOAT_EQ(along(0, 0), 5);

    // Indices past the vertices name no triangle; a strip and a fan make theirs.
    TestMesh bad({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 7, 0, 1, 2});
    TestMesh strip({-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0}, {}, vz::PrimitiveMode::TriangleStrip);
    TestMesh points({-1, -1, 0, 1, -1, 0, -1, 1, 0}, {}, vz::PrimitiveMode::Points);
    // Index 7 drops only its own triangle; the second one is kept. The strip's four vertices make
    // two triangles, and points make none.
    EXPECT_EQ(vz::TriangleSet(bad).size(), 1u);
    EXPECT_EQ(vz::TriangleSet(strip).size(), 2u);
    EXPECT_EQ(vz::TriangleSet(points).size(), 0u);
    auto& c = at("Points", {0, 0, 2}).addComponent<vz::MeshCollider>();
    c.setMesh(&points);
    EXPECT_FLOAT_EQ(along(0, 0), 5);  // nothing to hit
    c.setMesh(&strip);
    // This point lies outside the Body square and in the strip's second triangle, so 2 can only
    // come from the new mesh.
    EXPECT_FLOAT_EQ(along(0.9f, 0.9f), 2);
}

TEST_F(PhysicsTest, ManyCollidersInOnePlace) {
    // Centres that coincide cannot be split by place: the hierarchy still holds them all.
    for (int i = 1; i <= 60; ++i)
        at("S" + std::to_string(i), {0, 0, 10})
            .addComponent<vz::SphereCollider>()
            .setRadius(0.05f * float(i));
    // The radii run from 0.05 to 3, so S60 encloses the rest and is met at 10 - 3 = 7.
    auto hit = physics().raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "S60");
    EXPECT_FLOAT_EQ(hit->distance, 7);
}

// Random scenes of every kind, nested, turned and scaled: the hierarchy answers as testing
// every collider does, before and after some of them move.
TEST_F(PhysicsTest, AgreesWithTestingEveryColliderOnRandomScenes) {
    // A fixed seed, so a failing ray number can be met again on the next run.
    std::mt19937 rng(1234);
    // Scales stay at 0.3 or more so that no shape collapses to nothing.
    std::uniform_real_distribution<float> unit(-1, 1), positive(0.3f, 2);
    const std::vector<std::string> kinds{"box", "sphere", "capsule", "square", "cube"};
    std::vector<vz::Object*> objects;
    for (int i = 0; i < 300; ++i) {
        // The condition groups as (empty or i % 3): only every third object after the first is
        // nested, under a random earlier one.
        vz::Object* parent = objects.empty() || i % 3 ? nullptr : objects[rng() % objects.size()];
        vz::Object& o =
            at("C" + std::to_string(i), {unit(rng) * 20, unit(rng) * 20, unit(rng) * 20}, parent);
        o.setLocalEulerAngles({unit(rng) * 180, unit(rng) * 180, unit(rng) * 180});
        o.setLocalScale({positive(rng), positive(rng), positive(rng)});
        vz::Collider& c = addShape(o, kinds[i % kinds.size()]);
        c.setCenter({unit(rng) * 0.5f, unit(rng) * 0.5f, unit(rng) * 0.5f});
        if (auto* capsule = dynamic_cast<vz::CapsuleCollider*>(&c))
            capsule->setDirection(vz::Axis(rng() % 3));
        objects.push_back(&o);
    }
    // Sends each ray through the hierarchy and through raycastEach, the plain search that serves
    // as the reference. An ASSERT that fails leaves only this lambda, not the whole test.
    const auto compare = [&](int rays) {
        int hits = 0;
        for (int r = 0; r < rays; ++r) {
            // Towards some collider, give or take, from anywhere around the scene.
            const Vec3 origin{unit(rng) * 30, unit(rng) * 30, unit(rng) * 30};
            // Inactive objects cannot be hit, so another one is drawn. The loop relies on some
            // object still being active.
            vz::Object* aim = objects[rng() % objects.size()];
            while (!aim->activeInHierarchy()) aim = objects[rng() % objects.size()];
            const Vec3 target = aim->position() + Vec3{unit(rng), unit(rng), unit(rng)} * 0.5f;
            const Ray ray{origin, target - origin};
            // Every fourth ray is cut off at 15, so the limit is compared as well.
            const float maxDistance = r % 4 == 0 ? 15 : vz::Physics::kUnlimited;
            auto fast = physics().raycast(ray, maxDistance);
            auto each = physics().raycastEach(ray, maxDistance);
            ASSERT_EQ(bool(fast), bool(each)) << "ray " << r;
            if (!fast) continue;
            ++hits;
            EXPECT_FLOAT_EQ(fast->distance, each->distance) << "ray " << r;
            EXPECT_EQ(fast->collider, each->collider) << "ray " << r;
        }
        // Two searches that both find nothing also agree, so at least a quarter of the rays must
        // hit.
        EXPECT_GT(hits, rays / 4);  // the scene is dense enough to test something
    };
    compare(300);
    // Moved: the hierarchy is refitted.
    for (int i = 0; i < 40; ++i) {
        vz::Object& o = *objects[rng() % objects.size()];
        o.setLocalPosition({unit(rng) * 20, unit(rng) * 20, unit(rng) * 20});
        o.setLocalEulerAngles({unit(rng) * 180, unit(rng) * 180, unit(rng) * 180});
    }
    compare(300);
    // Some switched off: rebuilt.
    for (int i = 0; i < 10; ++i) objects[rng() % objects.size()]->setActive(false);
    compare(200);
}

// A camera at (1, 2, 3) with a 60 degree view on a 1920 by 1080 display. Pixels count from the
// bottom left.
class ScreenPointRay : public PhysicsTest {
  protected:
    void SetUp() override {
        engine().display().setResolution(1920, 1080, false);
        camera.fieldOfView = 60;
    }
    Vec3 direction(vz::Vec2 pixel) { return camera.screenPointToRay(pixel).direction; }

    // Must stay declared before camera, whose initialiser adds the component to it.
    vz::Object& eye = at("Eye", {1, 2, 3});
    vz::Camera& camera = eye.addComponent<vz::Camera>();
};

TEST_F(ScreenPointRay, GoesThroughTheCentreAndTheCornersOfTheView) {
    // At distance 1 the view reaches t, about 0.577, up and down, and a * t, about 1.026, to each
    // side.
    const float t = std::tan(30 * vz::kDeg2Rad), a = 1920.0f / 1080.0f;
    EXPECT_EQ(camera.screenPointToRay({960, 540}).origin, (Vec3{1, 2, 3}));
    EXPECT_EQ(direction({960, 540}), (Vec3{0, 0, 1}));
    // Looking along +Z with +Y up, the screen's left is +X.
    EXPECT_EQ(direction({0, 0}), (Vec3{a * t, -t, 1}.normalized()));
    EXPECT_EQ(direction({1920, 1080}), (Vec3{-a * t, t, 1}.normalized()));
    EXPECT_EQ(direction({0, 1080}), (Vec3{a * t, t, 1}.normalized()));
    EXPECT_EQ(direction({1920, 0}), (Vec3{-a * t, -t, 1}.normalized()));

    eye.setEulerAngles({0, 90, 0});  // now looking along +X
    EXPECT_EQ(direction({960, 540}), (Vec3{1, 0, 0}));
    // The top middle pixel tilts up by t and, after the turn, no longer leans sideways.
    EXPECT_EQ(direction({960, 1080}), (Vec3{1, t, 0}.normalized()));
}

TEST_F(ScreenPointRay, HitsWhatShowsUnderThePixel) {
    // A ball seen at the top-left corner of the view, 10 m ahead.
    const float t = std::tan(30 * vz::kDeg2Rad), a = 1920.0f / 1080.0f;
    // Ten times the corner direction, which has z = 1, puts the centre 10 deep and exactly on the
    // corner pixel's ray.
    at("Ball", Vec3{1, 2, 3} + Vec3{a * t, t, 1} * 10).addComponent<vz::SphereCollider>();
    auto hit = engine().physics().raycast(camera.screenPointToRay({0, 1080}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Ball");
    // The ball is about 10 to the side and 6 up, far more than its radius, so the middle of the
    // view is empty.
    EXPECT_FALSE(engine().physics().raycast(camera.screenPointToRay({960, 540})));
}

}  // namespace
