#pragma once
// The physics ray test (engine.physics()): the nearest collider a ray hits.
//
// Lifetime: owned by the engine; colliders join while enabled on an active object and leave
// when disabled, deactivated or destroyed. A hit's pointers hold until the end of the frame.
// Thread: the main thread (the one that steps the engine).
// Cost: a bounding-volume hierarchy over the colliders' world bounds. A query first checks the
// clock of the objects colliders sit on and under (Object::watch()); when none of them changed
// since the last query that is all, however much else moved. Otherwise the colliders are looked
// over, those whose object, parents or shape changed are placed anew and the hierarchy is
// refitted (or rebuilt when colliders joined or left). A ray then costs about log(n) box tests
// plus the shapes it nearly touches, and allocates nothing.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/bvh.h"
#include "platform/collider.h"
#include "platform/math.h"

namespace vz {

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Vec3 point;
    float distance = 0;  // from the ray's origin
};

class Physics {
  public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    // The nearest hit no farther than maxDistance; the direction need not be of unit length
    // (a zero one hits nothing).
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited);
    // The same answer by testing every collider in turn: the reference the hierarchy is
    // measured and checked against.
    std::optional<RaycastHit> raycastEach(const Ray& ray, float maxDistance = kUnlimited);

    size_t colliderCount() const { return colliders_.size(); }
    // How often the colliders were looked over for changes and the hierarchy built and
    // refitted, for checks that nothing is redone.
    struct Stats {
        uint64_t walks = 0;
        uint64_t builds = 0;
        uint64_t refits = 0;
    };
    const Stats& stats() const { return stats_; }

  private:
    friend class Collider;

    void add(Collider& collider);
    void remove(Collider& collider);
    // Brings the placed shapes and the hierarchy up to date.
    void refresh();
    template <typename Search>
    std::optional<RaycastHit> query(const Ray& ray, float maxDistance, Search&& search);

    std::vector<Collider*> colliders_;
    std::vector<PlacedShape> placed_;  // by collider slot
    std::vector<Aabb> bounds_;         // by collider slot
    Bvh bvh_;
    bool joined_ = false;  // colliders joined or left since the last build
    uint64_t seen_ = 0;    // the change clock at the last refresh
    Stats stats_;
};

}  // namespace vz
