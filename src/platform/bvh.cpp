#include "platform/bvh.h"

#include <algorithm>

namespace vz {

void Aabb::grow(Vec3 p) {
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], p[i]);
        max[i] = std::max(max[i], p[i]);
    }
}

void Aabb::grow(const Aabb& b) {
    if (b.empty()) return;
    grow(b.min);
    grow(b.max);
}

RaySlab::RaySlab(const Ray& ray) : origin(ray.origin) {
    // A zero component gives an infinite reciprocal: the slab test below then keeps or drops
    // the whole axis, as it should.
    for (int i = 0; i < 3; ++i) inverse[i] = 1.0f / ray.direction[i];
}

float RaySlab::enter(const Aabb& b, float tMax) const {
    float t0 = 0, t1 = tMax;
    for (int i = 0; i < 3; ++i) {
        float a = (b.min[i] - origin[i]) * inverse[i];
        float c = (b.max[i] - origin[i]) * inverse[i];
        if (a > c) std::swap(a, c);
        // NaN (origin on a face of a flat axis) compares false and leaves the bound as it is.
        if (a > t0) t0 = a;
        if (c < t1) t1 = c;
    }
    return t0 <= t1 && !b.empty() ? t0 : std::numeric_limits<float>::infinity();
}

void Bvh::build(const std::vector<Aabb>& bounds) {
    nodes_.clear();
    order_.clear();
    std::vector<Vec3> centres;
    centres.reserve(bounds.size());
    for (uint32_t i = 0; i < bounds.size(); ++i) {
        if (bounds[i].empty()) continue;
        order_.push_back(i);
        centres.push_back(bounds[i].centre());
    }
    if (order_.empty()) return;
    nodes_.reserve(2 * order_.size() / kLeafItems + 2);
    nodes_.push_back({{}, 0, uint32_t(order_.size())});
    split(0, bounds, centres);
}

// Median split of node's items on the widest axis of their centres, then its children; the
// recursion depth is the tree's, about log2(n / kLeafItems).
void Bvh::split(uint32_t index, const std::vector<Aabb>& bounds, std::vector<Vec3>& centres) {
    const uint32_t first = nodes_[index].first, count = nodes_[index].count;
    Aabb box, spread;
    for (uint32_t i = first; i < first + count; ++i) {
        box.grow(bounds[order_[i]]);
        spread.grow(centres[i]);
    }
    nodes_[index].box = box;
    if (count <= kLeafItems) return;
    const Vec3 extent = spread.max - spread.min;
    const int axis =
        extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Items and their centres move together: sort positions by the centre's axis value.
    std::vector<uint32_t> positions(count);
    for (uint32_t i = 0; i < count; ++i) positions[i] = first + i;
    const uint32_t half = count / 2;
    std::nth_element(positions.begin(), positions.begin() + half, positions.end(),
                     [&](uint32_t a, uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    std::vector<uint32_t> items(count);
    std::vector<Vec3> itemCentres(count);
    for (uint32_t i = 0; i < count; ++i) {
        items[i] = order_[positions[i]];
        itemCentres[i] = centres[positions[i]];
    }
    std::copy(items.begin(), items.end(), order_.begin() + first);
    std::copy(itemCentres.begin(), itemCentres.end(), centres.begin() + first);

    const auto children = uint32_t(nodes_.size());
    nodes_[index].first = children;
    nodes_[index].count = 0;
    nodes_.push_back({{}, first, half});
    nodes_.push_back({{}, first + half, count - half});
    split(children, bounds, centres);
    split(children + 1, bounds, centres);
}

void Bvh::refit(const std::vector<Aabb>& bounds) {
    // Children follow their parents: bottom-up is back to front.
    for (size_t n = nodes_.size(); n-- > 0;) {
        Node& node = nodes_[n];
        Aabb box;
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i)
                box.grow(bounds[order_[i]]);
        } else {
            box.grow(nodes_[node.first].box);
            box.grow(nodes_[node.first + 1].box);
        }
        node.box = box;
    }
}

}  // namespace vz
