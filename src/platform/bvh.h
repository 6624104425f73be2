#pragma once
// Axis-aligned bounds and a bounding-volume hierarchy over them, for ray queries: colliders in
// world space, a mesh collider's triangles in its mesh's space.
//
// Built in O(n log n) by binned surface-area splits on the widest axis (median splits deep
// down, so the depth stays bounded);
// a ray visits the nodes its path crosses, nearest first, with a fixed stack (no allocation).
// Not thread-safe while being built or refitted; queries on an unchanged tree may run together.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"

namespace vz {

struct Aabb {
    Vec3 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::infinity()};
    Vec3 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
             -std::numeric_limits<float>::infinity()};

    bool empty() const { return min.x > max.x; }
    void grow(Vec3 p);
    void grow(const Aabb& b);
    Vec3 centre() const { return (min + max) * 0.5f; }
};

// A ray prepared for many box tests: the reciprocal of its direction.
struct RaySlab {
    explicit RaySlab(const Ray& ray);
    // The parameter where the ray enters b (0 when it starts inside), or infinity when it
    // misses b or enters it past tMax.
    float enter(const Aabb& b, float tMax) const;

    Vec3 origin;
    Vec3 inverse;
};

class Bvh {
  public:
    // Over the items' bounds; the tree names item i by i. Empty bounds are never visited.
    void build(const std::vector<Aabb>& bounds);
    // New bounds for the same items, the tree's shape kept.
    void refit(const std::vector<Aabb>& bounds);
    bool empty() const { return nodes_.empty(); }
    const Aabb& bounds() const { return nodes_.front().box; }

    // Calls test(item, tMax) for each item whose bounds the ray meets before tMax, nearer
    // subtrees first; test returns the item's hit parameter, or infinity for a miss, and the
    // nearest hit so far bounds the rest of the walk. Returns that nearest parameter.
    template <typename Test>
    float nearest(const Ray& ray, float tMax, Test&& test) const;

  private:
    // A leaf when count > 0: items order_[first, first + count); otherwise the children are
    // nodes first and first + 1. Children always follow their parent.
    struct Node {
        Aabb box;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    static constexpr uint32_t kLeafItems = 2;
    // Cost-guided splits down to kCostDepth, median splits below: depth at most
    // kCostDepth + log2(n), within the walk's stack.
    static constexpr int kCostDepth = 24;
    static constexpr int kMaxDepth = 64;

    void split(uint32_t node, int depth, const std::vector<Aabb>& bounds,
               std::vector<Vec3>& centres);
    uint32_t binnedSplit(uint32_t first, uint32_t count, int axis, const Aabb& spread,
                         const std::vector<Aabb>& bounds, const std::vector<Vec3>& centres,
                         float& where) const;

    std::vector<Node> nodes_;
    std::vector<uint32_t> order_;
};

template <typename Test>
float Bvh::nearest(const Ray& ray, float tMax, Test&& test) const {
    if (nodes_.empty()) return tMax;
    const RaySlab slab(ray);
    // Each waiting node with the parameter where the ray enters it, so that a nearer hit found
    // meanwhile drops it unvisited.
    struct Waiting {
        uint32_t node;
        float enter;
    };
    Waiting stack[kMaxDepth];
    int top = 0;
    if (float t = slab.enter(nodes_[0].box, tMax); t < tMax) stack[top++] = {0, t};
    while (top > 0) {
        const Waiting w = stack[--top];
        if (w.enter >= tMax) continue;
        const Node& node = nodes_[w.node];
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i)
                tMax = std::min(tMax, test(order_[i], tMax));
            continue;
        }
        Waiting a{node.first, slab.enter(nodes_[node.first].box, tMax)};
        Waiting b{node.first + 1, slab.enter(nodes_[node.first + 1].box, tMax)};
        if (b.enter < a.enter) std::swap(a, b);
        if (b.enter < tMax) stack[top++] = b;
        if (a.enter < tMax) stack[top++] = a;
    }
    return tMax;
}

}  // namespace vz
