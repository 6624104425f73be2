// The physics ray test against a field of colliders (boxes, spheres and capsules, turned and
// scaled, at a density that stays the same as their count grows):
//   BM_Raycast/<colliders>            the hierarchy's nearest hit
//   BM_RaycastBrutePeer/<colliders>   the same rays, every collider tested in turn with the same
//                                     primitive tests
//   BM_RaycastAfterMove/<colliders>/<moved>  before each ray an object moves: moved 0, one with
//                                     no collider (a camera orbiting), so only the colliders'
//                                     change stamps are compared; moved 1, one collider, so the
//                                     hierarchy is refitted as well
// Rays go from random points at the field's edge towards random colliders, so most of them hit;
// allocs_per_ray counts the heap allocations of the timed rays (the hierarchy is built before).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "viewer/viewer.h"

// Counted by the binary's replacement of operator new.
long long heapAllocationCount();

namespace {

constexpr size_t kRays = 1024;

struct Field {
    explicit Field(int colliders) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(-1, 1), size(0.3f, 1.5f);
        const float half = 4 * std::cbrt(float(colliders));  // about one per 500 cubic metres
        std::vector<vz::Vec3> centres;
        for (int i = 0; i < colliders; ++i) {
            vz::Object& o = scene.createObject(std::string("C").append(std::to_string(i)));
            const vz::Vec3 p{unit(rng) * half, unit(rng) * half, unit(rng) * half};
            o.setLocalPosition(p);
            o.setLocalEulerAngles({unit(rng) * 180, unit(rng) * 180, unit(rng) * 180});
            o.setLocalScale({size(rng), size(rng), size(rng)});
            switch (i % 3) {
                case 0:
                    o.addComponent<vz::BoxCollider>();
                    break;
                case 1:
                    o.addComponent<vz::SphereCollider>();
                    break;
                default:
                    o.addComponent<vz::CapsuleCollider>();
                    break;
            }
            centres.push_back(p);
        }
        for (size_t r = 0; r < kRays; ++r) {
            const vz::Vec3 from =
                vz::Vec3{unit(rng), unit(rng), unit(rng)}.normalized() * (half * 1.5f);
            rays.push_back({from, (centres[rng() % centres.size()] - from).normalized()});
        }
        viewer.engine().physics().raycast(rays.front());  // builds the hierarchy
    }

    vz::Viewer viewer{nullptr, [](vz::LogLevel, std::string_view) {}};
    vz::Scene& scene = viewer.engine().createScene("Field");
    vz::Object& bystander = scene.createObject("Camera");
    std::vector<vz::Ray> rays;
};

template <typename Cast, typename Before>
void run(benchmark::State& state, Cast cast, Before before) {
    Field field(int(state.range(0)));
    vz::Physics& physics = field.viewer.engine().physics();
    size_t r = 0, hits = 0;
    const long long allocationsBefore = heapAllocationCount();
    for (auto _ : state) {
        before(field, r);
        auto hit = cast(physics, field.rays[r]);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        r = (r + 1) % kRays;
    }
    state.counters["allocs_per_ray"] =
        double(heapAllocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["hit_fraction"] = double(hits) / double(state.iterations());
}

const auto kHierarchy = [](vz::Physics& p, const vz::Ray& ray) { return p.raycast(ray); };
const auto kNothing = [](Field&, size_t) {};

void BM_Raycast(benchmark::State& state) {
    run(state, kHierarchy, kNothing);
}
BENCHMARK(BM_Raycast)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

void BM_RaycastBrutePeer(benchmark::State& state) {
    run(
        state, [](vz::Physics& p, const vz::Ray& ray) { return p.raycastEach(ray); }, kNothing);
}
BENCHMARK(BM_RaycastBrutePeer)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kNanosecond);

void BM_RaycastAfterMove(benchmark::State& state) {
    const bool collider = state.range(1) != 0;
    run(state, kHierarchy, [collider](Field& field, size_t r) {
        vz::Object& o = collider ? *field.scene.roots().back() : field.bystander;
        o.setLocalPosition(o.localPosition() + vz::Vec3{0, r % 2 ? 0.01f : -0.01f, 0});
    });
}
BENCHMARK(BM_RaycastAfterMove)
    ->ArgNames({"", "moved"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kNanosecond);

}  // namespace
