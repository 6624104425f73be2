// The tween system against two peers doing the same work: N concurrent tweens of an object's
// local position (a 3-vector) with the out-quadratic ease, advanced for 600 frames of 1/60 s.
//   BM_Tween         vz::Tweens
//   BM_TweenyPeer    Tweeny, writing each step's value to the same objects
//   BM_PlainLoopPeer an array of structs written through target pointers: the limit
// Counters: ns_per_update (per tween per frame), ns_per_create, ns_per_first_create (into fresh
// storage), bytes_per_tween (heap held per live tween, from the first fill), allocs_per_frame
// while the tweens run and, on BM_Tween, allocs_per_idle_frame of an engine frame without tweens.
// clang-format off
#include <cstdint>  // Debian's Tweeny headers use these without including them
#include <array>
#include <tweeny/tweeny.h>
// clang-format on

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/tween.h"

// ---- heap accounting for the whole binary ----

namespace {
std::atomic<long long> allocationCount{0};
std::atomic<long long> heapBytes{0};  // usable bytes of the blocks currently allocated
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    heapBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    heapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

// For the other benchmarks of this binary.
long long heapAllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60;

// Every tween stays running for all 600 frames.
float durationOf(size_t i) {
    return 10.0f + static_cast<float>(i % 1000) * 0.001f;
}
vz::Vec3 startOf(size_t i) {
    float a = static_cast<float>(i % 97);
    return {a, a + 1, a + 2};
}
vz::Vec3 endOf(size_t i) {
    float b = static_cast<float>(i % 89) + 100;
    return {b, b + 1, b + 2};
}

double nsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::nano>(b - a).count();
}

// N target objects, children of one root (the scene closes a single root quickly).
struct Targets {
    explicit Targets(size_t n) {
        vz::Scene& scene = engine.createScene("bench");
        vz::Object& root = scene.createObject("root");
        objects.reserve(n);
        for (size_t i = 0; i < n; ++i) objects.push_back(&scene.createObject("target", &root));
    }
    void reset() {
        for (size_t i = 0; i < objects.size(); ++i) objects[i]->setLocalPosition(startOf(i));
    }

    vz::Engine engine;
    std::vector<vz::Object*> objects;
};

struct Totals {
    double createNs = 0;
    double updateNs = 0;
    long long frameAllocations = 0;
    long long runs = 0;
};

// Heap held per live tween and the time to create into fresh storage, from one fill; then
// finish(running) ends the tweens.
template <typename Create, typename Finish>
void measureFirstFill(benchmark::State& state, Targets& targets, size_t n, Create&& create,
                      Finish&& finish) {
    targets.reset();
    long long bytesBefore = heapBytes.load();
    auto t0 = Clock::now();
    auto running = create();
    auto t1 = Clock::now();
    state.counters["bytes_per_tween"] =
        static_cast<double>(heapBytes.load() - bytesBefore) / static_cast<double>(n);
    state.counters["ns_per_first_create"] = nsBetween(t0, t1) / static_cast<double>(n);
    finish(running);
}

// Per iteration: create(), kFrames of frame(running), then finish(running) untimed.
template <typename Create, typename Frame, typename Finish>
void measure(benchmark::State& state, Targets& targets, size_t n, Create&& create, Frame&& frame,
             Finish&& finish) {
    measureFirstFill(state, targets, n, create, finish);
    Totals totals;
    for (auto _ : state) {
        targets.reset();
        auto t0 = Clock::now();
        auto running = create();
        auto t1 = Clock::now();
        long long allocationsBefore = allocationCount.load();
        for (int f = 0; f < kFrames; ++f) {
            frame(running);
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        totals.frameAllocations += allocationCount.load() - allocationsBefore;
        totals.createNs += nsBetween(t0, t1);
        totals.updateNs += nsBetween(t1, t2);
        ++totals.runs;
        finish(running);
    }
    double tweens = static_cast<double>(totals.runs) * static_cast<double>(n);
    state.counters["ns_per_update"] = totals.updateNs / (tweens * kFrames);
    state.counters["ns_per_create"] = totals.createNs / tweens;
    state.counters["allocs_per_frame"] =
        static_cast<double>(totals.frameAllocations) / (static_cast<double>(totals.runs) * kFrames);
}

// The engine's own tweens, advanced by engine frames. They keep their storage between
// iterations, as in a running viewer; the first fill is measured on its own.
void BM_Tween(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Targets targets(n);
    vz::Engine& engine = targets.engine;
    measure(
        state, targets, n,
        [&] {
            for (size_t i = 0; i < n; ++i)
                engine.tweens().localMove(*targets.objects[i], endOf(i), durationOf(i));
            return 0;
        },
        [&](int) { engine.step(kDt); }, [&](int) { engine.step(1000); });  // every tween completes

    constexpr int kIdleFrames = 60;
    long long before = allocationCount.load();
    for (int f = 0; f < kIdleFrames; ++f) engine.step(kDt);
    state.counters["allocs_per_idle_frame"] =
        static_cast<double>(allocationCount.load() - before) / kIdleFrames;
}

void BM_TweenyPeer(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Targets targets(n);
    struct Running {
        std::vector<tweeny::tween<float, float, float>> tweens;
        std::vector<float> progressPerFrame;  // Tweeny counts integer milliseconds
    };
    measure(
        state, targets, n,
        [&] {
            auto r = std::make_unique<Running>();
            r->tweens.reserve(n);
            r->progressPerFrame.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                vz::Vec3 a = targets.objects[i]->localPosition(), b = endOf(i);
                auto ms = static_cast<unsigned>(durationOf(i) * 1000 + 0.5f);
                r->tweens.push_back(tweeny::from(a.x, a.y, a.z)
                                        .to(b.x, b.y, b.z)
                                        .during(ms)
                                        .via(tweeny::easing::quadraticOut));
                r->progressPerFrame.push_back(kDt * 1000 / static_cast<float>(ms));
            }
            return r;
        },
        [&](auto& r) {
            for (size_t i = 0; i < n; ++i) {
                const auto& v = r->tweens[i].step(r->progressPerFrame[i]);
                targets.objects[i]->setLocalPosition({v[0], v[1], v[2]});
            }
        },
        [](auto& r) { r.reset(); });
}

void BM_PlainLoopPeer(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    Targets targets(n);
    struct Plain {
        float elapsed, duration;
        vz::Vec3 from, to;
        vz::Object* target;
        bool done;
    };
    measure(
        state, targets, n,
        [&] {
            auto tweens = std::make_unique<std::vector<Plain>>();
            tweens->reserve(n);
            for (size_t i = 0; i < n; ++i)
                tweens->push_back({0, durationOf(i), targets.objects[i]->localPosition(), endOf(i),
                                   targets.objects[i], false});
            return tweens;
        },
        [](auto& tweens) {
            for (Plain& w : *tweens) {
                if (w.done) continue;
                w.elapsed += kDt;
                float p = w.elapsed / w.duration;
                if (p >= 1) p = 1, w.done = true;
                float e = p * (2 - p);
                w.target->setLocalPosition(w.from + (w.to - w.from) * e);
            }
        },
        [](auto& tweens) { tweens.reset(); });
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Tween)->Apply(sizes);
BENCHMARK(BM_TweenyPeer)->Apply(sizes);
BENCHMARK(BM_PlainLoopPeer)->Apply(sizes);

}  // namespace
