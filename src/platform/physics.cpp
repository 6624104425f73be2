/*
 * Answers ray queries over the joined colliders. Joining and leaving only edit the collider list
 * and set a flag; the next query pays for the update in refresh(), before it searches. placed_ and
 * bounds_ run parallel to colliders_, so one slot index serves all three and the hierarchy. Both
 * ray casts share query() and differ only in the search they pass in.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

namespace vz {

void Physics::add(Collider& collider) {
    collider.object().watch();
    collider.physicsSlot_ = colliders_.size();
    colliders_.push_back(&collider);
    joined_ = true;
}

void Physics::remove(Collider& collider) {
    const size_t slot = collider.physicsSlot_;
    // A collider that is not in its recorded slot is ignored, so removing it twice does nothing.
    if (slot >= colliders_.size() || colliders_[slot] != &collider) return;
    // The last collider fills the gap and must learn its new slot, or its own removal would fail
    // later.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->physicsSlot_ = slot;
    colliders_.pop_back();
    joined_ = true;
}

void Physics::refresh() {
    const uint64_t now = Object::watchedClock();
    if (!joined_ && now == seen_) return;
    ++stats_.walks;
    bool rebuild = joined_;
    bool moved = false;
    placed_.resize(colliders_.size());
    bounds_.resize(colliders_.size());
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const Collider& c = *colliders_[i];
        // After a join or leave the slots may hold other colliders, so stamps are not enough and
        // all are placed anew.
        if (!joined_ && c.object().hierarchyChangeStamp() <= seen_) continue;
        const bool wasEmpty = bounds_[i].empty();
        placed_[i] = c.place(Affine::of(c.object()));
        // Bounds lost to non-finite values: the shape is out of both searches alike.
        if (placed_[i].bounds.empty()) placed_[i].kind = PlacedShape::Kind::None;
        bounds_[i] = placed_[i].bounds;
        // The hierarchy leaves out shapes without bounds: one gaining or losing them rebuilds.
        rebuild |= wasEmpty != bounds_[i].empty();
        moved = true;
    }
    if (rebuild) {
        bvh_.build(bounds_);
        ++stats_.builds;
    } else if (moved) {
        bvh_.refit(bounds_);
        ++stats_.refits;
    }
    joined_ = false;
    seen_ = now;
}

template <typename Search>
std::optional<RaycastHit> Physics::query(const Ray& ray, float maxDistance, Search&& search) {
    const float length = ray.direction.magnitude();
    // The negated tests also turn away not-a-number lengths and distances.
    if (!(length > 0) || !(maxDistance >= 0)) return std::nullopt;
    refresh();
    const Ray unit{ray.origin, ray.direction / length};
    size_t nearest = colliders_.size();
    const auto test = [&](uint32_t i, float tMax) {
        const float t = placed_[i].hit(unit, tMax);
        if (t < tMax) nearest = i;
        return t;
    };
    // Hits count only when strictly below the limit, so it is raised by one float step to let in a
    // hit at exactly maxDistance.
    const float limit = std::nextafter(maxDistance, kUnlimited);
    const float t = search(unit, limit, test);
    if (nearest == colliders_.size()) return std::nullopt;
    Collider* c = colliders_[nearest];
    // The ray was made unit length, so t is a true distance whatever the length of the caller's
    // direction.
    return RaycastHit{c, &c->object(), unit.origin + unit.direction * t, t};
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) {
    return query(ray, maxDistance, [&](const Ray& r, float limit, auto& test) {
        return bvh_.nearest(r, limit, test);
    });
}

std::optional<RaycastHit> Physics::raycastEach(const Ray& ray, float maxDistance) {
    return query(ray, maxDistance, [&](const Ray&, float limit, auto& test) {
        // Each hit lowers the limit for the rest; on a tie the lower slot wins.
        for (uint32_t i = 0; i < colliders_.size(); ++i) limit = std::min(limit, test(i, limit));
        return limit;
    });
}

}  // namespace vz
