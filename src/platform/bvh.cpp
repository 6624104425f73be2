#include "platform/bvh.h"

#include <algorithm>
#include <limits>

namespace vz {

void Aabb::grow(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Aabb::grow(const Aabb& b) {
    // An empty box's infinities leave this one as it is.
    min = {std::min(min.x, b.min.x), std::min(min.y, b.min.y), std::min(min.z, b.min.z)};
    max = {std::max(max.x, b.max.x), std::max(max.y, b.max.y), std::max(max.z, b.max.z)};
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
    split(0, 0, bounds, centres);
}

namespace {

float area(const Aabb& b) {
    if (b.empty()) return 0;
    const Vec3 e = b.max - b.min;
    return e.x * e.y + e.y * e.z + e.z * e.x;
}

}  // namespace

// Where to split a node's items along an axis: binned by centre, the bin boundary of least
// surface-area cost; 0 when no boundary beats keeping them together.
uint32_t Bvh::binnedSplit(uint32_t first, uint32_t count, int axis, const Aabb& spread,
                          const std::vector<Aabb>& bounds, const std::vector<Vec3>& centres,
                          float& where) const {
    constexpr int kBins = 12;
    struct Bin {
        Aabb box;
        uint32_t count = 0;
    } bins[kBins];
    const float low = spread.min[axis], width = spread.max[axis] - low;
    const auto binOf = [&](Vec3 c) {
        return std::min(kBins - 1, int(float(kBins) * (c[axis] - low) / width));
    };
    for (uint32_t i = first; i < first + count; ++i) {
        Bin& b = bins[binOf(centres[i])];
        b.box.grow(bounds[order_[i]]);
        ++b.count;
    }
    // Cost of each boundary: the items on each side times their box's area.
    float rightCost[kBins] = {};
    Aabb right;
    uint32_t rightCount = 0;
    for (int b = kBins - 1; b > 0; --b) {
        right.grow(bins[b].box);
        rightCount += bins[b].count;
        rightCost[b] = area(right) * float(rightCount);
    }
    Aabb left;
    uint32_t leftCount = 0, bestCount = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int b = 1; b < kBins; ++b) {
        left.grow(bins[b - 1].box);
        leftCount += bins[b - 1].count;
        const float cost = area(left) * float(leftCount) + rightCost[b];
        if (leftCount > 0 && leftCount < count && cost < best) {
            best = cost;
            bestCount = leftCount;
            where = low + width * float(b) / float(kBins);
        }
    }
    return bestCount;
}

// Splits a node's items on the widest axis of their centres, by surface-area cost while the
// tree is shallow and at the median below (and whenever the cost finds no split), so that the
// depth stays under kMaxDepth; then its children.
void Bvh::split(uint32_t index, int depth, const std::vector<Aabb>& bounds,
                std::vector<Vec3>& centres) {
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
    float where = 0;
    uint32_t half = depth < kCostDepth && extent[axis] > 0
                        ? binnedSplit(first, count, axis, spread, bounds, centres, where)
                        : 0;
    // Items and their centres move together: order positions, then gather both.
    std::vector<uint32_t> positions(count);
    for (uint32_t i = 0; i < count; ++i) positions[i] = first + i;
    if (half > 0) {
        // Counted from the partition itself: a centre on the boundary may round either way.
        half = uint32_t(std::partition(positions.begin(), positions.end(),
                                       [&](uint32_t p) { return centres[p][axis] < where; }) -
                        positions.begin());
    }
    if (half == 0 || half == count) {
        half = count / 2;
        std::nth_element(
            positions.begin(), positions.begin() + half, positions.end(),
            [&](uint32_t a, uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    }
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
    split(children, depth + 1, bounds, centres);
    split(children + 1, depth + 1, bounds, centres);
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
